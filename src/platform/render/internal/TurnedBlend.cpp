#include "platform/render/internal/TurnedBlend.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace engine::internal {

void BlendTurned(const TurnedPicture& picture, SDL_Surface& screen, const SDL_Rect& clip,
                 const TurnedPlacement& placement, const std::array<int, 4>& tint) {
  // Output pixels are y-down; a turn that looks counter-clockwise by `degrees` takes a
  // picture's own offset (lx, ly) to (lx c + ly s, -lx s + ly c), and back by the transpose.
  const SDL_Rect& src = picture.source;
  const Vec2 centerOut = placement.center, sizeOut = placement.size;
  const bool flipX = placement.flipX, flipY = placement.flipY;
  const float r = placement.degrees * kDegToRad;
  const float c = std::cos(r), s = std::sin(r);
  const float hw = sizeOut.x * 0.5f, hh = sizeOut.y * 0.5f;
  const float extentX = std::fabs(hw * c) + std::fabs(hh * s);
  const float extentY = std::fabs(hw * s) + std::fabs(hh * c);
  const int x0 = std::max({clip.x, 0, static_cast<int>(std::floor(centerOut.x - extentX))});
  const int x1 =
      std::min({clip.x + clip.w, screen.w, static_cast<int>(std::ceil(centerOut.x + extentX))});
  const int y0 = std::max({clip.y, 0, static_cast<int>(std::floor(centerOut.y - extentY))});
  const int y1 =
      std::min({clip.y + clip.h, screen.h, static_cast<int>(std::ceil(centerOut.y + extentY))});
  const float ku = static_cast<float>(src.w) / sizeOut.x;
  const float kv = static_cast<float>(src.h) / sizeOut.y;
  const int modR = tint[0], modG = tint[1], modB = tint[2], modA = tint[3];
  const Uint8* texels = picture.pixels;
  const int texturePitch = picture.pitch;
  const auto texel = [&](int i, int j) -> const Uint8* {
    static constexpr Uint8 kClear[4] = {0, 0, 0, 0};
    if (i < 0 || j < 0 || i >= src.w || j >= src.h) return kClear;
    return texels + static_cast<std::size_t>(src.y + j) * static_cast<std::size_t>(texturePitch) +
           static_cast<std::size_t>(src.x + i) * 4;
  };
  // Along a row the picture's coordinates move by a fixed step: u, v in the picture's
  // pixels (their centres on whole numbers), in 16.16 fixed point. Straight (not
  // premultiplied) channels throughout, as SDL samples and blends them.
  const float dux = (flipX ? -c : c) * ku;  // per output pixel to the right
  const float dvx = (flipY ? -s : s) * kv;
  const float uMax = static_cast<float>(src.w), vMax = static_cast<float>(src.h);
  constexpr float kFixed = 65536.0f;
  for (int y = y0; y < y1; ++y) {
    auto* row = static_cast<Uint8*>(screen.pixels) +
                static_cast<std::size_t>(y) * static_cast<std::size_t>(screen.pitch);
    const float py = static_cast<float>(y) + 0.5f - centerOut.y;
    const float px0 = static_cast<float>(x0) + 0.5f - centerOut.x;
    float lx = px0 * c - py * s;
    float ly = px0 * s + py * c;
    if (flipX) lx = -lx;
    if (flipY) ly = -ly;
    const float u0 = (lx + hw) * ku - 0.5f;  // at x0
    const float v0 = (ly + hh) * kv - 0.5f;
    // The run of this row where the picture (with its one-pixel fringe) lies: -1 < u < w
    // and -1 < v < h, each a linear bound on the step count.
    float lo = 0.0f, hi = static_cast<float>(x1 - x0);
    const auto bound = [&](float start, float step, float min, float max) {
      if (std::fabs(step) < 1e-9f) {
        if (!(start > min && start < max)) hi = -1.0f;
        return;
      }
      float a = (min - start) / step, b = (max - start) / step;
      if (a > b) std::swap(a, b);
      lo = std::max(lo, a);
      hi = std::min(hi, b);
    };
    bound(u0, dux, -1.0f, uMax);
    bound(v0, dvx, -1.0f, vMax);
    if (hi <= lo) continue;
    const int first = x0 + std::max(0, static_cast<int>(std::ceil(lo)));
    const int last = std::min(x1, x0 + static_cast<int>(std::ceil(hi)));
    const float steps = static_cast<float>(first - x0);
    // Offset by one pixel so that everything on the run is positive: truncation is floor.
    auto fu = static_cast<std::int64_t>((u0 + steps * dux + 1.0f) * kFixed);
    auto fv = static_cast<std::int64_t>((v0 + steps * dvx + 1.0f) * kFixed);
    const auto su = static_cast<std::int64_t>(dux * kFixed);
    const auto sv = static_cast<std::int64_t>(dvx * kFixed);
    for (int x = first; x < last; ++x, fu += su, fv += sv) {
      const std::int64_t iu = fu >> 16, iv = fv >> 16;
      if (iu < 0 || iv < 0 || iu > src.w || iv > src.h) continue;  // rounding at the ends
      const int i = static_cast<int>(iu) - 1, j = static_cast<int>(iv) - 1;
      const int wu = static_cast<int>((fu >> 8) & 0xff), wv = static_cast<int>((fv >> 8) & 0xff);
      const Uint8 *p00, *p10, *p01, *p11;
      if (i >= 0 && j >= 0 && i + 1 < src.w && j + 1 < src.h) {
        p00 = texel(i, j);
        p10 = p00 + 4;
        p01 = p00 + texturePitch;
        p11 = p01 + 4;
      } else {
        p00 = texel(i, j);
        p10 = texel(i + 1, j);
        p01 = texel(i, j + 1);
        p11 = texel(i + 1, j + 1);
      }
      const int a00 = p00[3], a10 = p10[3], a01 = p01[3], a11 = p11[3];
      if ((a00 | a10 | a01 | a11) == 0) continue;
      int sample[4];
      for (int k = 0; k < 4; ++k) {
        const int top = p00[k] * (256 - wu) + p10[k] * wu;
        const int bottom = p01[k] * (256 - wu) + p11[k] * wu;
        sample[k] = (top * (256 - wv) + bottom * wv + (1 << 15)) >> 16;
      }
      const int a = sample[3] * modA / 255;
      if (a == 0) continue;
      Uint8* d = row + static_cast<std::size_t>(x) * 4;
      const int keep = 255 - a;
      d[0] = static_cast<Uint8>((sample[0] * modR / 255 * a + d[0] * keep) / 255);
      d[1] = static_cast<Uint8>((sample[1] * modG / 255 * a + d[1] * keep) / 255);
      d[2] = static_cast<Uint8>((sample[2] * modB / 255 * a + d[2] * keep) / 255);
      d[3] = static_cast<Uint8>(a + d[3] * keep / 255);
    }
  }
}

}  // namespace engine::internal

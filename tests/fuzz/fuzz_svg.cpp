// A picture's size, read from its SVG text before anything is rasterised: a picture that
// is taken has a size from 1 to the largest side, and a band of it (the form a large
// picture is made in) is a picture of the same width.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "platform/render/Sprite.h"

namespace fuzz_svg {

int Run(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto sprite = engine::Sprite::FromSvgText(
      "fuzz", std::string(reinterpret_cast<const char*>(data), size), &error);
  if (!sprite) {
    FUZZ_REQUIRE(error.rfind("sprite fuzz: ", 0) == 0);
    return 0;
  }
  const engine::Vec2 s = sprite->Size();
  FUZZ_REQUIRE(s.x >= 1.0f && s.x <= engine::Sprite::kMaxSide);
  FUZZ_REQUIRE(s.y >= 1.0f && s.y <= engine::Sprite::kMaxSide);
  if (!sprite->HasBands()) return 0;
  const double height = sprite->PixelHeight();
  FUZZ_REQUIRE(sprite->PixelWidth() > 0.0 && height > 0.0);
  const std::string band = sprite->BandSvg(height / 3.0, height / 3.0);
  if (band.empty()) return 0;
  const auto part = engine::Sprite::FromSvgText("band", band, &error);
  FUZZ_REQUIRE(part != nullptr);
  FUZZ_REQUIRE(part->Size().x == s.x);
  return 0;
}

}  // namespace fuzz_svg

#ifndef TOYSWAP_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz_svg::Run(data, size);
}
#endif

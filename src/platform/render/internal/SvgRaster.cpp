#include "platform/render/internal/SvgRaster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstring>
#include <string>

#include "platform/render/Sprite.h"

namespace engine::internal {

namespace {

SDL_Surface* Rasterise(const std::string& svg, int width) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (!rw) return nullptr;
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, 0);
  SDL_RWclose(rw);
  return surface;
}

// The rasteriser's scale at `width`, in its own single precision, so that the raster's
// height and the bands' rows are where it puts them.
float ScaleAt(const Sprite& sprite, int width) {
  return static_cast<float>(width) / static_cast<float>(sprite.PixelWidth());
}

}  // namespace

SDL_Surface* RasterWhole(const Sprite& sprite, int width) {
  return Rasterise(sprite.SvgText(), width);
}

SDL_Surface* EmptyRaster(const Sprite& sprite, int width) {
  if (!sprite.HasBands() || width < 1) return nullptr;
  const float height = std::ceil(static_cast<float>(sprite.PixelHeight()) * ScaleAt(sprite, width));
  if (!(height >= 1.0f) || height > 65536.0f) return nullptr;
  // The bands write every row, so the pixels are not cleared first (SDL would: for a
  // backdrop, 8 MB of stores in the frame of its first band). They are SDL's own aligned
  // allocation, which the surface frees as one it made itself.
  const int rows = static_cast<int>(height);
  const std::size_t pitch = static_cast<std::size_t>(width) * 4;
  void* pixels = SDL_SIMDAlloc(pitch * static_cast<std::size_t>(rows));
  if (!pixels) return nullptr;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      pixels, width, rows, 32, static_cast<int>(pitch), SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    SDL_SIMDFree(pixels);
    return nullptr;
  }
  surface->flags = (surface->flags & ~SDL_PREALLOC) | SDL_SIMD_ALIGNED;
  return surface;
}

bool RasterRows(const Sprite& sprite, int top, int rows, SDL_Surface& into) {
  if (top < 0 || rows < 1 || top + rows > into.h) return false;
  const double scale = ScaleAt(sprite, into.w);
  SDL_Surface* band = Rasterise(
      sprite.BandSvg(static_cast<double>(top) / scale, static_cast<double>(rows) / scale), into.w);
  if (!band) return false;
  const bool fits =
      band->w == into.w && band->h >= rows && band->format->format == into.format->format;
  if (fits) {
    for (int y = 0; y < rows; ++y) {
      std::memcpy(
          static_cast<Uint8*>(into.pixels) + static_cast<std::size_t>(top + y) * into.pitch,
          static_cast<const Uint8*>(band->pixels) + static_cast<std::size_t>(y) * band->pitch,
          static_cast<std::size_t>(into.w) * 4);
    }
  }
  SDL_FreeSurface(band);
  return fits;
}

}  // namespace engine::internal

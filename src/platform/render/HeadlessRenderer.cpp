#include "platform/render/HeadlessRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

std::unique_ptr<HeadlessRenderer> HeadlessRenderer::Create(int width, int height,
                                                           std::string* error,
                                                           std::string_view fontFamily) {
  const auto fail = [&](const std::string& why) -> std::unique_ptr<HeadlessRenderer> {
    if (error) *error = why;
    return nullptr;
  };
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
    return fail("headless renderer: the size must be between 1 and 16384 pixels a side");
  auto fonts = LocateFontFamily(fontFamily, error);
  if (!fonts) return nullptr;
  std::unique_ptr<HeadlessRenderer> r(new HeadlessRenderer(width, height));
  r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!r->surface_) return fail(std::string("headless renderer: no surface: ") + SDL_GetError());
  r->sdl_ = SDL_CreateSoftwareRenderer(r->surface_);
  if (!r->sdl_) return fail(std::string("headless renderer: ") + SDL_GetError());
  r->AttachSdlRenderer(r->sdl_, std::move(*fonts));
  return r;
}

HeadlessRenderer::~HeadlessRenderer() {
  DetachSdlRenderer();
  if (sdl_) SDL_DestroyRenderer(sdl_);
  if (surface_) SDL_FreeSurface(surface_);
}

void HeadlessRenderer::Present() {
  // The software renderer batches its work; flushing lands it on the surface.
  SDL_RenderFlush(sdl_);
}

HeadlessRenderer::Pixel HeadlessRenderer::PixelAt(int x, int y) const {
  Pixel p;
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return p;
  SDL_LockSurface(surface_);
  const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
  Uint32 value = 0;
  SDL_memcpy(&value, row + x * 4, sizeof value);
  SDL_GetRGBA(value, surface_->format, &p.r, &p.g, &p.b, &p.a);
  SDL_UnlockSurface(surface_);
  return p;
}

bool HeadlessRenderer::SavePng(const std::string& path, std::string* error) const {
  if (IMG_SavePNG(surface_, path.c_str()) != 0) {
    if (error) *error = "cannot write " + path + ": " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace engine

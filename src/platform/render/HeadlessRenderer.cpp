/*
 * Renders into a memory surface through SDL's software renderer and reads the result back as
 * single pixels or a PNG. Create builds the surface, then the SDL renderer on top of it, then
 * attaches both to the base class; the destructor undoes this in reverse. Present has to flush
 * before the surface holds the finished frame. SavePng encodes into a byte buffer first and then
 * copies that to the file.
 */
#include "platform/render/HeadlessRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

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
  // LocateFontFamily writes its own reason to error, so the failure is passed on without calling
  // fail.
  auto fonts = LocateFontFamily(fontFamily, error);
  if (!fonts) return nullptr;
  // Owned from here on, so each early return below runs the destructor, which skips whatever is
  // still null.
  std::unique_ptr<HeadlessRenderer> r(new HeadlessRenderer(width, height));
  r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!r->surface_) return fail(std::string("headless renderer: no surface: ") + SDL_GetError());
  r->sdl_ = SDL_CreateSoftwareRenderer(r->surface_);
  if (!r->sdl_) return fail(std::string("headless renderer: ") + SDL_GetError());
  r->AttachSdlRenderer(r->sdl_, std::move(*fonts), r->surface_);
  return r;
}

HeadlessRenderer::~HeadlessRenderer() {
  // The order matters: the drawing core holds the SDL renderer, and the SDL renderer draws into
  // the surface, so each goes before what it uses.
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
  // A point outside the surface gives the default pixel, all zeros.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return p;
  SDL_LockSurface(surface_);
  // Rows are pitch bytes apart, which may be more than width * 4.
  const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
  Uint32 value = 0;
  SDL_memcpy(&value, row + x * 4, sizeof value);
  SDL_GetRGBA(value, surface_->format, &p.r, &p.g, &p.b, &p.a);
  SDL_UnlockSurface(surface_);
  return p;
}

namespace {

// An SDL stream that only grows a byte buffer: the PNG is made in memory, so that writing
// it to the file is a few checked calls.
SDL_RWops* BufferWriter(std::vector<unsigned char>* out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = out;
  rw->size = [](SDL_RWops* self) -> Sint64 {
    return static_cast<Sint64>(
        static_cast<std::vector<unsigned char>*>(self->hidden.unknown.data1)->size());
  };
  // The stream can only append, so seeking reports failure and reading returns nothing.
  rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
    auto* buffer = static_cast<std::vector<unsigned char>*>(self->hidden.unknown.data1);
    // Dividing first keeps size * count from overflowing; the check for zero also guards that
    // division.
    if (size == 0 || count > SIZE_MAX / size) return 0;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // The callback is called from C code, so running out of memory becomes a short write instead
    // of an exception.
    try {
      buffer->insert(buffer->end(), bytes, bytes + size * count);
    } catch (const std::bad_alloc&) {
      return 0;
    }
    return count;
  };
  rw->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  return rw;
}

}  // namespace

bool HeadlessRenderer::SavePng(const std::string& path, std::string* error) const {
  const auto fail = [&](const std::string& why) {
    if (error) *error = "cannot write " + path + ": " + why;
    return false;
  };
  std::vector<unsigned char> png;
  SDL_RWops* rw = BufferWriter(&png);
  if (!rw) return fail(SDL_GetError());
  // The 0 leaves the stream open, so the SDL_RWclose below frees it exactly once whether or not
  // encoding succeeded.
  const int saved = IMG_SavePNG_RW(surface_, rw, 0);
  SDL_RWclose(rw);
  if (saved != 0) return fail(IMG_GetError());
  // Every write and the close are checked: a full disk (or /dev/full) is a failed shot,
  // never a silent short file.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(std::strerror(errno));
  std::size_t done = 0;
  // write may take only part of the data, so the loop continues from done; an interrupted call is
  // simply repeated.
  while (done < png.size()) {
    const ssize_t n = ::write(fd, png.data() + done, png.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets no errno, so it is reported as EIO. The value is saved before
      // close can change it.
      const int err = n < 0 ? errno : EIO;
      ::close(fd);
      return fail(std::strerror(err));
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) return fail(std::strerror(errno));
  return true;
}

}  // namespace engine

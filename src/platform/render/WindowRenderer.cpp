/*
 * Opens an SDL window with a renderer for the base class to draw through, and turns window points
 * into reference pixels. Create builds the object step by step; the destructor undoes just the
 * steps that succeeded, so a failure midway needs no cleanup of its own. Pointer positions become
 * fractions of the window, then output pixels, then reference pixels through ScreenMapping.
 */
#include "platform/render/WindowRenderer.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

std::unique_ptr<WindowRenderer> WindowRenderer::Create(const Options& options, std::string* error) {
  const auto fail = [&](const std::string& why) -> std::unique_ptr<WindowRenderer> {
    if (error) *error = why;
    return nullptr;
  };
  auto fonts = LocateFontFamily(options.fontFamily, error);
  // The lookup was handed `error` itself, so this exit does not go through `fail`.
  if (!fonts) return nullptr;
  std::unique_ptr<WindowRenderer> r(new WindowRenderer());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return fail(std::string("no display to open a window on (") + SDL_GetError() + ")");
  r->videoStarted_ = true;
  r->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                    (options.startHidden ? Uint32{SDL_WINDOW_HIDDEN} : Uint32{0}));
  if (!r->window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
  r->sdl_ =
      SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!r->sdl_) r->sdl_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!r->sdl_) return fail(std::string("cannot make a renderer: ") + SDL_GetError());
  r->AttachSdlRenderer(r->sdl_, std::move(*fonts));
  return r;
}

WindowRenderer::~WindowRenderer() {
  // Detached while sdl_ still exists; the renderer then goes before its window, and the video
  // subsystem last.
  DetachSdlRenderer();
  if (sdl_) SDL_DestroyRenderer(sdl_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int WindowRenderer::OutputWidth() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl_, &w, &h);
  return w;
}

int WindowRenderer::OutputHeight() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl_, &w, &h);
  return h;
}

Vec2 WindowRenderer::WindowToReference(float x, float y) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  // The floor of 1 keeps a window reported as 0 wide or high from dividing by zero.
  return NormalizedToReference(x / static_cast<float>(std::max(ww, 1)),
                               y / static_cast<float>(std::max(wh, 1)));
}

Vec2 WindowRenderer::NormalizedToReference(float x, float y) const {
  // High-density displays give the renderer more pixels than the window has points.
  const ScreenMapping m = ScreenMapping::ForOutput(OutputWidth(), OutputHeight());
  // On an output 1080 pixels wide, x = 0.5 is pixel 540, however many points the window has.
  return m.ToReference(
      {x * static_cast<float>(m.outputWidth), y * static_cast<float>(m.outputHeight)});
}

void WindowRenderer::Present() {
  SDL_RenderPresent(sdl_);
}

}  // namespace engine

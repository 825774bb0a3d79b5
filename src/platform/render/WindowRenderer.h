#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

// Draws into a desktop window: SDL's accelerated renderer where there is one (the software
// one otherwise), synchronised with the display, resizable; portrait 540 x 960 by default,
// with the 1080 x 1920 reference letterboxed into whatever size the window has.
class WindowRenderer final : public Renderer {
 public:
  struct Options {
    std::string title = "toyswap";
    int width = 540;
    int height = 960;
    std::string fontFamily = std::string(kDefaultFontFamily);
    bool startHidden = false;  // shown by the caller once it has placed the window
  };

  // Fails (null, with the reason in `error`) when there is no display, no renderer, or
  // the font family is not installed.
  static std::unique_ptr<WindowRenderer> Create(const Options& options, std::string* error);
  ~WindowRenderer() override;

  int OutputWidth() const override;
  int OutputHeight() const override;

  // A point in window coordinates (as mouse events give them) in reference pixels.
  Vec2 WindowToReference(float x, float y) const;
  // A point given as fractions of the window (as touch events give them).
  Vec2 NormalizedToReference(float x, float y) const;

  SDL_Window* Window() const { return window_; }

 private:
  WindowRenderer() = default;
  void Present() override;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  bool videoStarted_ = false;
};

}  // namespace engine

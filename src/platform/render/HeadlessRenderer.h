#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Renderer.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

// Draws into an off-screen surface with SDL's software renderer: no display needed. Tests,
// scripted play and screenshots use it.
class HeadlessRenderer final : public Renderer {
 public:
  struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
  };

  // Fails (null, with the reason in `error`) when the surface cannot be made or the font
  // family is not installed.
  static std::unique_ptr<HeadlessRenderer> Create(int width = 1080, int height = 1920,
                                                  std::string* error = nullptr,
                                                  std::string_view fontFamily = kDefaultFontFamily);
  ~HeadlessRenderer() override;

  int OutputWidth() const override { return width_; }
  int OutputHeight() const override { return height_; }

  // The pixel at (x, y) of the last frame, counted from the top-left corner as in the PNG.
  Pixel PixelAt(int x, int y) const;
  // Writes the last frame as a PNG; false (with the reason in `error`, naming the file) when
  // the file cannot be made or any write to it or its close fails.
  bool SavePng(const std::string& path, std::string* error = nullptr) const;

 private:
  HeadlessRenderer(int width, int height) : width_(width), height_(height) {}
  void Present() override;

  int width_;
  int height_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
};

}  // namespace engine

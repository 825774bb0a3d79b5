#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Math.h"

namespace engine {

class Scene;

// A picture: the text of an SVG file, checked when it is loaded, with its own size in
// sprite pixels (the SVG's width and height; the art is drawn for the 1080 x 1920
// reference, so a sprite drawn at its own size covers that many reference pixels).
// Sprites are immutable and shared; the renderers rasterise them lazily, once per size
// they are drawn at, and keep the result. Every sprite is owned by its handles, so a
// renderer handed a sprite to draw can keep it alive for work it finishes later.
class Sprite : public std::enable_shared_from_this<Sprite> {
 public:
  // The largest width or height a picture may declare, in pixels (96 to the inch), in
  // its width and height or its viewBox; a larger one is refused when it is loaded.
  static constexpr int kMaxSide = 16384;

  // Checks `svgText` and reads its size from the root element, rasterising nothing. On
  // failure (no <svg> element, no size declared, a size past kMaxSide) returns null and
  // says why in `error`, naming `name`.
  static std::shared_ptr<const Sprite> FromSvgText(std::string name, std::string svgText,
                                                   std::string* error);

  const std::string& Name() const { return name_; }
  const std::string& SvgText() const { return svg_; }
  Vec2 Size() const { return size_; }
  // Unique for the life of the process; the renderers key their caches on it.
  std::uint64_t Id() const { return id_; }

  // A horizontal band of the picture as an SVG text of its own: the rows from `top` down,
  // `height` tall (in the picture's own pixels, fractions allowed), seen through a window of
  // that height onto the same picture, so that rasterised at the picture's width it gives
  // those rows of the whole raster. A renderer makes a large raster so, a band at a time.
  // Empty when the root element does not allow it (a size in other units, a viewBox of
  // another aspect, an aspect rule); such a picture is rasterised whole.
  std::string BandSvg(double top, double height) const;
  bool HasBands() const { return band_.has_value(); }
  // The width and height the root element gives, unrounded; 0 without bands.
  double PixelWidth() const { return band_ ? band_->width : 0.0; }
  double PixelHeight() const { return band_ ? band_->height : 0.0; }

 private:
  struct BandForm {
    double width = 0.0, height = 0.0;  // the root element's, in pixels
    std::array<double, 4> box{};       // its viewBox
    std::size_t open = 0, close = 0;   // where the root element starts, and its '>'
    std::string attributes;            // its other attributes, as written
  };
  static std::optional<BandForm> BandFormOf(std::string_view svg);

  Sprite() = default;
  std::string name_;
  std::string svg_;
  Vec2 size_{};
  std::uint64_t id_ = 0;
  std::optional<BandForm> band_;
};

using SpriteHandle = std::shared_ptr<const Sprite>;

// The scene's sprites, loaded from `<content root>/sprites/` and kept for the scene's
// life; loading the same path twice gives the same sprite. The content root is given by
// whoever builds the scene (the game passes its content folder); a default-made library
// looks in ./content.
class SpriteLibrary {
 public:
  explicit SpriteLibrary(Scene&) : SpriteLibrary(std::filesystem::path("content")) {}
  explicit SpriteLibrary(std::filesystem::path contentRoot);

  const std::filesystem::path& ContentRoot() const { return root_; }
  std::filesystem::path SpritesFolder() const { return root_ / "sprites"; }

  // `path` is relative to the sprites folder ("toys/bear.svg"). A missing, unreadable or
  // unparsable file, or a path that leaves the sprites folder, gives null; the reason,
  // naming the file, goes to `error` when given and, the first time, to the log as an error
  // line (a failed path is remembered, so a sprite asked for by many objects logs once).
  SpriteHandle Load(std::string_view path, std::string* error = nullptr);

  // Files read and checked so far, and the wall-clock time that took (for the benchmarks'
  // start-up figures; nothing in the game reads it).
  std::size_t FilesRead() const { return filesRead_; }
  double ReadSeconds() const { return readSeconds_; }

 private:
  std::filesystem::path root_;
  std::unordered_map<std::string, SpriteHandle> loaded_;
  std::unordered_map<std::string, std::string> failed_;  // path -> why
  std::size_t filesRead_ = 0;
  double readSeconds_ = 0.0;
};

}  // namespace engine

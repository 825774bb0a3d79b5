#include "platform/render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/core/Log.h"

namespace engine {

namespace {

std::atomic<std::uint64_t> nextSpriteId{1};

// A path from the game must name a file inside the sprites folder: relative, and no
// step that climbs out of it.
bool StaysInside(const std::filesystem::path& relative) {
  if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
  int depth = 0;
  for (const auto& part : relative.lexically_normal()) {
    if (part == "..") {
      if (--depth < 0) return false;
    } else if (part != "." && !part.empty()) {
      ++depth;
    }
  }
  return depth > 0;
}

// The value of attribute `name` in the element that starts at `tag`, if it is a plain
// number of pixels ("256" or "256px"), rounded up to whole pixels.
std::optional<float> PixelAttribute(std::string_view tag, std::string_view name) {
  for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    // A whole attribute name: after a space, followed by ="...
    if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
    std::string_view rest = tag.substr(at + name.size());
    if (rest.size() < 2 || rest[0] != '=' || (rest[1] != '"' && rest[1] != '\'')) continue;
    const char quote = rest[1];
    rest.remove_prefix(2);
    const std::size_t end = rest.find(quote);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view value = rest.substr(0, end);
    if (value.ends_with("px")) value.remove_suffix(2);
    float number = 0.0f;
    const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (ec != std::errc() || ptr != value.data() + value.size() || !(number > 0.0f) ||
        number > 1.0e6f) {
      return std::nullopt;
    }
    return std::ceil(number);
  }
  return std::nullopt;
}

// The size that the root element's width and height give, when both are plain pixels.
std::optional<Vec2> DeclaredPixelSize(std::string_view svg) {
  const std::size_t open = svg.find("<svg");
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t close = svg.find('>', open);
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view tag = svg.substr(open, close - open);
  const std::optional<float> width = PixelAttribute(tag, "width");
  const std::optional<float> height = PixelAttribute(tag, "height");
  if (!width || !height) return std::nullopt;
  return Vec2{*width, *height};
}

}  // namespace

std::shared_ptr<const Sprite> Sprite::FromSvgText(std::string name, std::string svgText,
                                                  std::string* error) {
  const auto fail = [&](const std::string& why) -> std::shared_ptr<const Sprite> {
    if (error) *error = "sprite " + name + ": " + why;
    return nullptr;
  };
  if (svgText.empty()) return fail("the file is empty");
  // The rasteriser loses a little memory on text that is no SVG at all; such text is
  // turned away before it gets there.
  if (svgText.find("<svg") == std::string::npos)
    return fail("not a usable SVG image (no <svg> element)");
  // The size comes from the root element's width and height when they are plain pixels: the
  // rasteriser takes them as they are (rounded up to whole pixels), and it turns away a
  // document only when it finds no positive size, so such a document needs no parsing
  // here; it is parsed when it is first drawn. A document that gives its size in other
  // units, or not at all, is drawn once at its natural size to learn it.
  Vec2 size{};
  if (const std::optional<Vec2> declared = DeclaredPixelSize(svgText)) {
    size = *declared;
  } else {
    SDL_RWops* rw = SDL_RWFromConstMem(svgText.data(), static_cast<int>(svgText.size()));
    if (!rw) return fail(SDL_GetError());
    SDL_Surface* surface = IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    if (!surface) return fail(std::string("not a usable SVG image (") + IMG_GetError() + ")");
    size = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
    SDL_FreeSurface(surface);
  }
  if (size.x <= 0.0f || size.y <= 0.0f) return fail("the image has no size");

  auto sprite = std::shared_ptr<Sprite>(new Sprite());
  sprite->name_ = std::move(name);
  sprite->svg_ = std::move(svgText);
  sprite->size_ = size;
  sprite->id_ = nextSpriteId.fetch_add(1, std::memory_order_relaxed);
  return sprite;
}

SpriteLibrary::SpriteLibrary(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}

SpriteHandle SpriteLibrary::Load(std::string_view path, std::string* error) {
  const std::string key(path);
  if (auto it = loaded_.find(key); it != loaded_.end()) return it->second;
  if (auto it = failed_.find(key); it != failed_.end()) {
    if (error) *error = it->second;
    return nullptr;
  }

  const auto started = std::chrono::steady_clock::now();
  std::string why;
  SpriteHandle sprite;
  const std::filesystem::path relative(key);
  const std::filesystem::path file = SpritesFolder() / relative;
  if (!StaysInside(relative)) {
    why = "sprite " + key + ": the path must stay inside " + SpritesFolder().string();
  } else {
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(file, ec)) in.open(file, std::ios::binary);
    if (!in.is_open()) {
      why = "sprite " + file.string() + ": cannot open the file";
    } else {
      std::ostringstream text;
      text << in.rdbuf();
      sprite = Sprite::FromSvgText(file.string(), std::move(text).str(), &why);
      ++filesRead_;
    }
  }
  readSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (!sprite) {
    Log::Error(why);
    if (error) *error = why;
    failed_.emplace(key, std::move(why));
    return nullptr;
  }
  loaded_.emplace(key, sprite);
  return sprite;
}

}  // namespace engine

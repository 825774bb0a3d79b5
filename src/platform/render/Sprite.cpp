#include "platform/render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <fstream>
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
  SDL_RWops* rw = SDL_RWFromConstMem(svgText.data(), static_cast<int>(svgText.size()));
  if (!rw) return fail(SDL_GetError());
  // Parsing at the natural size checks the document and tells its size; the rasteriser
  // rounds the size up to whole pixels.
  SDL_Surface* surface = IMG_LoadSVG_RW(rw);
  SDL_RWclose(rw);
  if (!surface) return fail(std::string("not a usable SVG image (") + IMG_GetError() + ")");
  const Vec2 size{static_cast<float>(surface->w), static_cast<float>(surface->h)};
  SDL_FreeSurface(surface);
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
    }
  }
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

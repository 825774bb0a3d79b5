#include "platform/render/Sprite.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/core/FileText.h"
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

// Where attribute `name` of the element that starts at `tag` is: its name's first
// character and one past its closing quote, and its value.
struct AttributeAt {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string_view value;
};

std::optional<AttributeAt> FindAttribute(std::string_view tag, std::string_view name) {
  for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    // A whole attribute name: after a space, followed by ="...
    if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
    std::string_view rest = tag.substr(at + name.size());
    if (rest.size() < 2 || rest[0] != '=' || (rest[1] != '"' && rest[1] != '\'')) continue;
    const char quote = rest[1];
    rest.remove_prefix(2);
    const std::size_t end = rest.find(quote);
    if (end == std::string_view::npos) return std::nullopt;
    const std::size_t valueAt = at + name.size() + 2;
    return AttributeAt{at, valueAt + end + 1, rest.substr(0, end)};
  }
  return std::nullopt;
}

// The text of attribute `name` in the element that starts at `tag`, if it has one.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
  const std::optional<AttributeAt> found = FindAttribute(tag, name);
  if (!found) return std::nullopt;
  return found->value;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
    s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
    s.remove_suffix(1);
  return s;
}

// A number at the start of `text`, which is advanced past it.
std::optional<double> LeadingNumber(std::string_view& text) {
  double number = 0.0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (ec != std::errc() || !std::isfinite(number)) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(ptr - text.data()));
  return number;
}

// One side of the root element in pixels (96 to the inch, 16 to the em, as a browser
// has them), or nothing when it is absent, relative to a viewport the image does not
// have (%), or not a length at all.
std::optional<double> LengthInPixels(std::optional<std::string_view> attribute) {
  if (!attribute) return std::nullopt;
  std::string_view text = Trimmed(*attribute);
  const std::optional<double> number = LeadingNumber(text);
  if (!number) return std::nullopt;
  struct Unit {
    std::string_view name;
    double pixels;
  };
  constexpr Unit kUnits[] = {{"", 1.0},    {"px", 1.0},         {"pt", 96.0 / 72.0},
                             {"pc", 16.0}, {"mm", 96.0 / 25.4}, {"cm", 96.0 / 2.54},
                             {"in", 96.0}, {"em", 16.0},        {"ex", 8.0}};
  for (const Unit& unit : kUnits) {
    if (Trimmed(text) == unit.name) return *number * unit.pixels;
  }
  return std::nullopt;
}

// The root element's viewBox ("minX minY width height").
std::optional<std::array<double, 4>> ViewBox(std::optional<std::string_view> attribute) {
  if (!attribute) return std::nullopt;
  std::string_view text = *attribute;
  std::array<double, 4> values{};
  for (double& v : values) {
    while (!text.empty() &&
           (std::isspace(static_cast<unsigned char>(text.front())) || text.front() == ',')) {
      text.remove_prefix(1);
    }
    const std::optional<double> number = LeadingNumber(text);
    if (!number) return std::nullopt;
    v = *number;
  }
  if (!Trimmed(text).empty()) return std::nullopt;
  return values;
}

// Its width and height.
std::optional<Vec2> ViewBoxSize(std::optional<std::string_view> attribute) {
  const std::optional<std::array<double, 4>> box = ViewBox(attribute);
  if (!box) return std::nullopt;
  return Vec2{static_cast<float>(std::min((*box)[2], 1.0e30)),
              static_cast<float>(std::min((*box)[3], 1.0e30))};
}

struct DeclaredSize {
  std::optional<double> width, height;  // in pixels, each as the root element gives it
};

// What the root element says of the picture's size: each side from its width or height
// in any absolute unit, else from the viewBox. A side it says nothing usable about is
// left empty.
std::optional<DeclaredSize> Declared(std::string_view svg) {
  const std::size_t open = svg.find("<svg");
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t close = svg.find('>', open);
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view tag = svg.substr(open, close - open);
  DeclaredSize size{LengthInPixels(Attribute(tag, "width")),
                    LengthInPixels(Attribute(tag, "height"))};
  const std::optional<Vec2> box = ViewBoxSize(Attribute(tag, "viewBox"));
  if (!size.width && box) size.width = box->x;
  if (!size.height && box) size.height = box->y;
  return size;
}

void AppendNumber(std::string& out, double v) {
  // Enough digits to give the number back exactly; the game keeps the C locale's point.
  char text[32];
  const int n = std::snprintf(text, sizeof text, "%.17g", v);
  if (n > 0) out.append(text, static_cast<std::size_t>(std::min<int>(n, sizeof text - 1)));
}

}  // namespace

std::optional<Sprite::BandForm> Sprite::BandFormOf(std::string_view svg) {
  // The root element's width and height in pixels (plain numbers, as the picture is drawn
  // in its own pixels), its viewBox (or none: the same numbers), scaled alike on both axes
  // so that a shorter window onto it is the same picture cut; anything else is made whole.
  const std::size_t open = svg.find("<svg");
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t close = svg.find('>', open);
  if (close == std::string_view::npos || (close > open && svg[close - 1] == '/'))
    return std::nullopt;
  const std::string_view tag = svg.substr(open, close - open);
  if (FindAttribute(tag, "preserveAspectRatio")) return std::nullopt;
  const auto plain = [&](std::string_view name) -> std::optional<double> {
    const std::optional<std::string_view> text = Attribute(tag, name);
    if (!text) return std::nullopt;
    std::string_view rest = Trimmed(*text);
    const std::optional<double> number = LeadingNumber(rest);
    if (!number || !(*number > 0.0) || !(rest.empty() || rest == "px")) return std::nullopt;
    return number;
  };
  const std::optional<double> width = plain("width"), height = plain("height");
  if (!width || !height) return std::nullopt;
  BandForm form;
  form.width = *width;
  form.height = *height;
  form.box = {0.0, 0.0, *width, *height};
  if (const std::optional<std::string_view> box = Attribute(tag, "viewBox")) {
    const std::optional<std::array<double, 4>> values = ViewBox(box);
    if (!values || !((*values)[2] > 0.0) || !((*values)[3] > 0.0)) return std::nullopt;
    form.box = *values;
  }
  const double sx = form.width / form.box[2], sy = form.height / form.box[3];
  if (std::fabs(sx - sy) > 1e-9 * std::max(sx, sy)) return std::nullopt;
  // The root element without the three attributes a band sets anew.
  std::string rest(tag.substr(4));
  for (const std::string_view name : {"width", "height", "viewBox"}) {
    if (const std::optional<AttributeAt> at = FindAttribute(rest, name))
      rest.erase(at->begin, at->end - at->begin);
  }
  // Named twice (however the second is quoted, or left open): which one a reader takes
  // is its own choice, so no band is cut from it.
  for (const std::string_view name : {"width", "height", "viewBox"}) {
    for (std::size_t at = rest.find(name); at != std::string::npos; at = rest.find(name, at + 1)) {
      if (at > 0 && std::isspace(static_cast<unsigned char>(rest[at - 1])) &&
          rest.compare(at + name.size(), 1, "=") == 0) {
        return std::nullopt;
      }
    }
  }
  form.open = open;
  form.close = close;
  form.attributes = std::move(rest);
  return form;
}

std::string Sprite::BandSvg(double top, double height) const {
  if (!band_) return {};
  const BandForm& f = *band_;
  const double k = f.box[3] / f.height;  // viewBox units per pixel
  const std::string_view svg = svg_;
  std::string out;
  out.reserve(svg_.size() + 96);
  out += svg.substr(0, f.open);
  out += "<svg";
  out += f.attributes;
  out += " width=\"";
  AppendNumber(out, f.width);
  out += "\" height=\"";
  AppendNumber(out, height);
  out += "\" viewBox=\"";
  AppendNumber(out, f.box[0]);
  out += ' ';
  AppendNumber(out, f.box[1] + top * k);
  out += ' ';
  AppendNumber(out, f.box[2]);
  out += ' ';
  AppendNumber(out, height * k);
  out += '"';
  out += svg.substr(f.close);
  return out;
}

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
  // The size is read from the root element and checked here, before anything is
  // rasterised: the rasteriser is only ever asked for the sizes the renderer draws at, and
  // a picture that declares a size past the limit (in whatever unit) is turned away
  // rather than handed to it.
  const std::optional<DeclaredSize> declared = Declared(svgText);
  if (!declared) return fail("not a usable SVG image (the <svg> element is not closed)");
  if (!declared->width || !declared->height) {
    return fail("the image declares no size (a width and height, or a viewBox)");
  }
  if (!(*declared->width > 0.0) || !(*declared->height > 0.0)) {
    return fail("the image has no size");
  }
  if (*declared->width > kMaxSide || *declared->height > kMaxSide) {
    return fail("the image declares a size past " + std::to_string(kMaxSide) + " x " +
                std::to_string(kMaxSide) + " pixels");
  }
  const Vec2 size{static_cast<float>(std::ceil(*declared->width)),
                  static_cast<float>(std::ceil(*declared->height))};

  auto sprite = std::shared_ptr<Sprite>(new Sprite());
  sprite->name_ = std::move(name);
  sprite->svg_ = std::move(svgText);
  sprite->size_ = size;
  sprite->id_ = nextSpriteId.fetch_add(1, std::memory_order_relaxed);
  sprite->band_ = BandFormOf(sprite->svg_);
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
    std::optional<std::string> text = ReadFileText(file);
    if (!text) {
      why = "sprite " + file.string() + ": cannot open the file";
    } else {
      sprite = Sprite::FromSvgText(file.string(), std::move(*text), &why);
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

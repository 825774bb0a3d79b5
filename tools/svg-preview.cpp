// svg_preview: renders contact sheets of the game's SVG sprites with the same rasteriser the
// game uses (SDL2_image), so the art can be judged at the size it is drawn at.
//
//   svg_preview [options] files... --out sheet.png
//
// Options are read left to right and change how the files after them are drawn:
//   --out PATH           PNG to write (required)
//   --size N             cell box N x N for the following files (default 180)
//   --box WxH            a non-square cell box for the following files
//   --cols N             cells per row (default 8)
//   --gap N              space between cells (default 16)
//   --bg RRGGBB[AA]      sheet colour (default the game's soft cream; alpha 00: transparent)
//   --checker on|off     a checkerboard under each cell, to see transparency
//   --tint RRGGBBAA      colour and alpha modulation of the following sprites
//   --shadow DX,DY,RRGGBBAA | none
//                        draw each following sprite first tinted and offset (the toy shadow)
//   --slice L,T,R,B | none
//                        nine-slice borders, in pixels of the SVG's own size
//   --ppu M              pixels-per-unit multiplier of nine-sliced sprites (borders / M)
//   --stretch on|off     stretch the following sprites over their box, as an image without
//                        a kept aspect is drawn (default off: fitted, aspect kept)
//   --row                start a new row
//   --group WxH [--scale S] ... --endgroup
//                        one composite cell of W x H reference pixels drawn at scale S;
//                        inside it files are written PATH@X,Y[,W,H] (top-left, reference px)
//   --board FILE         a pop board: FILE plus the bubbles of FILE's .bubbles.json, drawn with
//                        --bubble SPRITE in the state set by --state fresh|popped|reset
// Every cell's file is listed on stdout with its index, left to right, top to bottom.
#include <SDL.h>
#include <SDL_image.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Rgba {
  Uint8 r = 255, g = 255, b = 255, a = 255;
};

struct Slice {
  int l = 0, t = 0, r = 0, b = 0;
};

// How one sprite is drawn; captured from the option state when its file is named.
struct Style {
  Rgba tint;
  std::optional<Rgba> shadowTint;
  int shadowDx = 0, shadowDy = 0;
  std::optional<Slice> slice;
  float ppu = 1.0f;
  bool stretch = false;
};

struct Placement {
  std::string path;
  Style style;
  bool hasRect = false;
  float x = 0, y = 0, w = 0, h = 0;  // reference pixels inside a group
};

enum class BubbleState { Fresh, Popped, Reset };

struct Cell {
  int w = 180, h = 180;
  bool newRow = false;
  float scale = 1.0f;
  bool group = false;
  std::vector<Placement> items;
  // Pop board cells.
  std::string board, bubble;
  BubbleState state = BubbleState::Fresh;
  std::string label;
};

bool ParseHex(const std::string& s, Rgba& out) {
  std::string h = s;
  if (!h.empty() && h[0] == '#') h.erase(0, 1);
  if (h.size() != 6 && h.size() != 8) return false;
  for (char c : h)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  auto byte = [&](int i) { return static_cast<Uint8>(std::stoi(h.substr(i, 2), nullptr, 16)); };
  out.r = byte(0);
  out.g = byte(2);
  out.b = byte(4);
  out.a = h.size() == 8 ? byte(6) : 255;
  return true;
}

std::vector<float> ParseNumbers(const std::string& s) {
  std::vector<float> v;
  std::stringstream in(s);
  std::string part;
  while (std::getline(in, part, ','))
    v.push_back(std::strtof(part.c_str(), nullptr));
  return v;
}

bool ParseSize(const std::string& s, int& w, int& h) {
  auto x = s.find('x');
  if (x == std::string::npos) return false;
  w = std::atoi(s.substr(0, x).c_str());
  h = std::atoi(s.substr(x + 1).c_str());
  return w > 0 && h > 0;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The SVG's own width and height attributes (what the game reads as the intrinsic size).
bool IntrinsicSize(const std::string& path, float& w, float& h) {
  std::string text = ReadFile(path);
  auto svg = text.find("<svg");
  if (svg == std::string::npos) return false;
  auto end = text.find('>', svg);
  std::string head = text.substr(svg, end - svg);
  auto attr = [&](const char* name) -> float {
    std::string key = std::string(" ") + name + "=\"";
    auto p = head.find(key);
    if (p == std::string::npos) return 0.0f;
    return std::strtof(head.c_str() + p + key.size(), nullptr);
  };
  w = attr("width");
  h = attr("height");
  return w > 0 && h > 0;
}

// Sprites rasterised at the size they are drawn, as the game does; cached per size.
class Rasteriser {
 public:
  explicit Rasteriser(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~Rasteriser() {
    for (auto& [key, tex] : cache_)
      SDL_DestroyTexture(tex);
  }
  Rasteriser(const Rasteriser&) = delete;
  Rasteriser& operator=(const Rasteriser&) = delete;

  SDL_Texture* Get(const std::string& path, int w, int h) {
    std::string key = path + "@" + std::to_string(w) + "x" + std::to_string(h);
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    SDL_Texture* tex = nullptr;
    if (!rw) {
      std::fprintf(stderr, "svg_preview: cannot open %s\n", path.c_str());
    } else if (SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h)) {
      tex = SDL_CreateTextureFromSurface(renderer_, s);
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
      SDL_FreeSurface(s);
    } else {
      std::fprintf(stderr, "svg_preview: cannot rasterise %s: %s\n", path.c_str(), IMG_GetError());
    }
    if (rw) SDL_RWclose(rw);
    cache_[key] = tex;
    return tex;
  }

 private:
  SDL_Renderer* renderer_;
  std::map<std::string, SDL_Texture*> cache_;
};

void Modulate(SDL_Texture* tex, Rgba c) {
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex, c.a);
}

// Draws a sprite into dst: fitted with its aspect kept, or nine-sliced to fill dst.
void DrawSprite(SDL_Renderer* r, Rasteriser& raster, const std::string& path, const Style& st,
                SDL_FRect dst, float scale) {
  float iw = 0, ih = 0;
  if (!IntrinsicSize(path, iw, ih)) {
    static std::set<std::string> reported;
    if (reported.insert(path).second)
      std::fprintf(stderr, "svg_preview: cannot read the width and height of %s\n", path.c_str());
    return;
  }
  auto drawOnce = [&](Rgba tint, float dx, float dy) {
    if (st.slice) {
      // Rasterise at the drawn scale of the borders, then cut nine pieces.
      int tw = std::max(1, static_cast<int>(std::lround(iw * scale / st.ppu)));
      int th = std::max(1, static_cast<int>(std::lround(ih * scale / st.ppu)));
      SDL_Texture* tex = raster.Get(path, tw, th);
      if (!tex) return;
      int qw = 0, qh = 0;
      SDL_QueryTexture(tex, nullptr, nullptr, &qw, &qh);
      Modulate(tex, tint);
      float k = static_cast<float>(qw) / iw;  // texture pixels per SVG pixel
      float sl = st.slice->l * k, sr = st.slice->r * k, stp = st.slice->t * k, sb = st.slice->b * k;
      float dl = st.slice->l * scale / st.ppu, dr = st.slice->r * scale / st.ppu;
      float dt = st.slice->t * scale / st.ppu, db = st.slice->b * scale / st.ppu;
      // Borders wider than the piece shrink together to fit, as the game draws them.
      if (dl + dr > dst.w) {
        float f = dst.w / (dl + dr);
        dl *= f;
        dr *= f;
      }
      if (dt + db > dst.h) {
        float f = dst.h / (dt + db);
        dt *= f;
        db *= f;
      }
      float sx[4] = {0, sl, qw - sr, static_cast<float>(qw)};
      float sy[4] = {0, stp, qh - sb, static_cast<float>(qh)};
      float ex[4] = {dst.x + dx, dst.x + dx + dl, dst.x + dx + dst.w - dr, dst.x + dx + dst.w};
      float ey[4] = {dst.y + dy, dst.y + dy + dt, dst.y + dy + dst.h - db, dst.y + dy + dst.h};
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
          SDL_Rect src{static_cast<int>(std::lround(sx[i])), static_cast<int>(std::lround(sy[j])),
                       static_cast<int>(std::lround(sx[i + 1] - sx[i])),
                       static_cast<int>(std::lround(sy[j + 1] - sy[j]))};
          SDL_FRect d{ex[i], ey[j], ex[i + 1] - ex[i], ey[j + 1] - ey[j]};
          if (src.w > 0 && src.h > 0 && d.w > 0 && d.h > 0) SDL_RenderCopyF(r, tex, &src, &d);
        }
      return;
    }
    float fit = std::min(dst.w / iw, dst.h / ih);
    float w = st.stretch ? dst.w : iw * fit, h = st.stretch ? dst.h : ih * fit;
    int pw = std::max(1, static_cast<int>(std::lround(w)));
    int ph = std::max(1, static_cast<int>(std::lround(h)));
    SDL_Texture* tex = raster.Get(path, pw, ph);
    if (!tex) return;
    Modulate(tex, tint);
    SDL_FRect d{dst.x + (dst.w - w) / 2 + dx, dst.y + (dst.h - h) / 2 + dy, w, h};
    SDL_RenderCopyF(r, tex, nullptr, &d);
  };
  if (st.shadowTint) drawOnce(*st.shadowTint, st.shadowDx * scale, st.shadowDy * scale);
  drawOnce(st.tint, 0, 0);
}

void DrawChecker(SDL_Renderer* r, SDL_Rect area) {
  const int step = 12;
  for (int y = 0; y < area.h; y += step)
    for (int x = 0; x < area.w; x += step) {
      bool dark = ((x / step) + (y / step)) % 2 == 0;
      SDL_SetRenderDrawColor(r, dark ? 200 : 232, dark ? 200 : 232, dark ? 206 : 238, 255);
      SDL_Rect q{area.x + x, area.y + y, std::min(step, area.w - x), std::min(step, area.h - y)};
      SDL_RenderFillRect(r, &q);
    }
}

// A pop board: the base picture and one bubble sprite per entry of its layout.
void DrawBoard(SDL_Renderer* r, Rasteriser& raster, const Cell& cell, SDL_FRect dst) {
  std::string layoutPath = cell.board;
  auto dot = layoutPath.rfind(".svg");
  if (dot != std::string::npos) layoutPath.replace(dot, 4, ".bubbles.json");
  nlohmann::json layout = nlohmann::json::parse(ReadFile(layoutPath), nullptr, false);
  if (layout.is_discarded()) {
    std::fprintf(stderr, "svg_preview: cannot read %s\n", layoutPath.c_str());
    return;
  }
  float vw = layout["viewBox"][0].get<float>(), vh = layout["viewBox"][1].get<float>();
  float fit = std::min(dst.w / vw, dst.h / vh);
  SDL_FRect area{dst.x + (dst.w - vw * fit) / 2, dst.y + (dst.h - vh * fit) / 2, vw * fit,
                 vh * fit};
  Style plain;
  DrawSprite(r, raster, cell.board, plain, area, 1.0f);
  float radius = layout["radius"].get<float>();
  for (const auto& b : layout["bubbles"]) {
    Style st;
    if (cell.state == BubbleState::Fresh) {
      ParseHex(b["tint"].get<std::string>(), st.tint);
    } else if (cell.state == BubbleState::Reset) {
      st.tint = Rgba{255, 255, 255, 5};  // white at 2 %
    }
    float cx = b["x"].get<float>(), cy = b["y"].get<float>();
    SDL_FRect d{area.x + (cx - radius) * fit, area.y + (cy - radius) * fit, 2 * radius * fit,
                2 * radius * fit};
    DrawSprite(r, raster, cell.bubble, st, d, 1.0f);
  }
}

int Usage() {
  std::fprintf(stderr,
               "usage: svg_preview [--size N|--box WxH] [--cols N] [--tint RRGGBBAA] "
               "[--shadow DX,DY,RRGGBBAA] [--slice L,T,R,B --ppu M] [--row] "
               "[--group WxH --scale S FILE@X,Y[,W,H]... --endgroup] "
               "[--board FILE --bubble FILE --state fresh|popped|reset] FILES... --out PNG\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string out;
  int cols = 8, gap = 16, boxW = 180, boxH = 180;
  Rgba bg{255, 244, 230, 255};
  bool checker = false;
  Style style;
  std::vector<Cell> cells;
  bool pendingRow = false;
  std::optional<Cell> group;
  std::string bubble = "content/sprites/pops/bubble.svg";
  BubbleState state = BubbleState::Fresh;

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto next = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    if (a == "--out") {
      auto v = next();
      if (!v) return Usage();
      out = *v;
    } else if (a == "--size") {
      auto v = next();
      if (!v) return Usage();
      boxW = boxH = std::atoi(v->c_str());
    } else if (a == "--box") {
      auto v = next();
      if (!v || !ParseSize(*v, boxW, boxH)) return Usage();
    } else if (a == "--cols") {
      auto v = next();
      if (!v) return Usage();
      cols = std::max(1, std::atoi(v->c_str()));
    } else if (a == "--gap") {
      auto v = next();
      if (!v) return Usage();
      gap = std::max(0, std::atoi(v->c_str()));
    } else if (a == "--bg") {
      auto v = next();
      if (!v || !ParseHex(*v, bg)) return Usage();
    } else if (a == "--checker") {
      auto v = next();
      if (!v) return Usage();
      checker = *v == "on";
    } else if (a == "--tint") {
      auto v = next();
      if (!v || !ParseHex(*v, style.tint)) return Usage();
    } else if (a == "--shadow") {
      auto v = next();
      if (!v) return Usage();
      if (*v == "none") {
        style.shadowTint.reset();
      } else {
        auto comma = v->rfind(',');
        auto nums = ParseNumbers(v->substr(0, comma));
        Rgba c;
        if (nums.size() != 2 || !ParseHex(v->substr(comma + 1), c)) return Usage();
        style.shadowDx = static_cast<int>(nums[0]);
        style.shadowDy = static_cast<int>(nums[1]);
        style.shadowTint = c;
      }
    } else if (a == "--slice") {
      auto v = next();
      if (!v) return Usage();
      if (*v == "none") {
        style.slice.reset();
      } else {
        auto n = ParseNumbers(*v);
        if (n.size() != 4) return Usage();
        style.slice = Slice{static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<int>(n[2]),
                            static_cast<int>(n[3])};
      }
    } else if (a == "--ppu") {
      auto v = next();
      if (!v) return Usage();
      style.ppu = std::max(0.01f, std::strtof(v->c_str(), nullptr));
    } else if (a == "--stretch") {
      auto v = next();
      if (!v) return Usage();
      style.stretch = *v == "on";
    } else if (a == "--row") {
      pendingRow = true;
    } else if (a == "--group") {
      auto v = next();
      Cell c;
      if (!v || !ParseSize(*v, c.w, c.h)) return Usage();
      c.group = true;
      c.newRow = pendingRow;
      pendingRow = false;
      group = c;
    } else if (a == "--scale") {
      auto v = next();
      if (!v || !group) return Usage();
      group->scale = std::strtof(v->c_str(), nullptr);
    } else if (a == "--endgroup") {
      if (!group) return Usage();
      group->label = "group";
      cells.push_back(*group);
      group.reset();
    } else if (a == "--bubble") {
      auto v = next();
      if (!v) return Usage();
      bubble = *v;
    } else if (a == "--state") {
      auto v = next();
      if (!v) return Usage();
      state = *v == "popped"  ? BubbleState::Popped
              : *v == "reset" ? BubbleState::Reset
                              : BubbleState::Fresh;
    } else if (a == "--board") {
      auto v = next();
      if (!v) return Usage();
      Cell c;
      c.w = boxW;
      c.h = boxH;
      c.newRow = pendingRow;
      pendingRow = false;
      c.board = *v;
      c.bubble = bubble;
      c.state = state;
      c.label = *v;
      cells.push_back(c);
    } else if (a.rfind("--", 0) == 0) {
      return Usage();
    } else if (group) {
      Placement p;
      p.style = style;
      auto at = a.find('@');
      p.path = a.substr(0, at);
      if (at != std::string::npos) {
        auto n = ParseNumbers(a.substr(at + 1));
        if (n.size() != 2 && n.size() != 4) return Usage();
        p.hasRect = true;
        p.x = n[0];
        p.y = n[1];
        if (n.size() == 4) {
          p.w = n[2];
          p.h = n[3];
        } else if (!IntrinsicSize(p.path, p.w, p.h)) {
          return Usage();
        }
      }
      group->items.push_back(p);
    } else {
      Cell c;
      c.w = boxW;
      c.h = boxH;
      c.newRow = pendingRow;
      pendingRow = false;
      Placement p;
      p.path = a;
      p.style = style;
      c.items.push_back(p);
      c.label = a;
      cells.push_back(c);
    }
  }
  if (out.empty() || cells.empty()) return Usage();

  // Lay the cells out in rows.
  struct Pos {
    int x, y, w, h;
  };
  std::vector<Pos> pos;
  int x = gap, y = gap, rowH = 0, sheetW = 0, inRow = 0;
  for (const Cell& c : cells) {
    int w = static_cast<int>(std::lround(c.w * c.scale));
    int h = static_cast<int>(std::lround(c.h * c.scale));
    if ((c.newRow || inRow == cols) && inRow > 0) {
      x = gap;
      y += rowH + gap;
      rowH = 0;
      inRow = 0;
    }
    pos.push_back({x, y, w, h});
    x += w + gap;
    rowH = std::max(rowH, h);
    sheetW = std::max(sheetW, x);
    ++inRow;
  }
  int sheetH = y + rowH + gap;

  if (SDL_Init(0) != 0) {
    std::fprintf(stderr, "svg_preview: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Surface* sheet =
      SDL_CreateRGBSurfaceWithFormat(0, sheetW, sheetH, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* r = sheet ? SDL_CreateSoftwareRenderer(sheet) : nullptr;
  if (!r) {
    std::fprintf(stderr, "svg_preview: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, bg.a);
  SDL_RenderClear(r);
  {
    Rasteriser raster(r);
    for (size_t i = 0; i < cells.size(); ++i) {
      const Cell& c = cells[i];
      SDL_Rect area{pos[i].x, pos[i].y, pos[i].w, pos[i].h};
      if (checker) DrawChecker(r, area);
      SDL_FRect dst{static_cast<float>(area.x), static_cast<float>(area.y),
                    static_cast<float>(area.w), static_cast<float>(area.h)};
      if (!c.board.empty()) {
        DrawBoard(r, raster, c, dst);
      } else if (c.group) {
        for (const Placement& p : c.items) {
          SDL_FRect d = dst;
          if (p.hasRect)
            d = SDL_FRect{dst.x + p.x * c.scale, dst.y + p.y * c.scale, p.w * c.scale,
                          p.h * c.scale};
          DrawSprite(r, raster, p.path, p.style, d, c.scale);
        }
      } else {
        DrawSprite(r, raster, c.items[0].path, c.items[0].style, dst, 1.0f);
      }
      std::printf("%3zu  %s\n", i, c.label.c_str());
    }
    SDL_RenderPresent(r);
  }
  int rc = IMG_SavePNG(sheet, out.c_str()) == 0 ? 0 : 1;
  if (rc) std::fprintf(stderr, "svg_preview: cannot write %s: %s\n", out.c_str(), IMG_GetError());
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(sheet);
  SDL_Quit();
  return rc;
}

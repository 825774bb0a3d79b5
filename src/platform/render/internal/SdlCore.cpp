#include "platform/render/internal/SdlCore.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/render/Sprite.h"
#include "platform/render/internal/RasterCache.h"
#include "platform/render/internal/RasterMaker.h"
#include "platform/render/internal/SvgRaster.h"
#include "platform/render/internal/TurnedBlend.h"

namespace engine::internal {

namespace {

// Rasters larger than this on a side are not made; the picture is drawn from the largest.
constexpr int kMaxRaster = 4096;
// Pictures not drawn for this many frames are released, checked every kSweepEvery frames.
constexpr std::uint64_t kKeepFrames = 600;
constexpr std::uint64_t kSweepEvery = 120;
constexpr std::uint64_t kTextureBudget = Renderer::kPictureBudgetBytes;

Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

int HorizontalColumn(TextAlign a) {
  return static_cast<int>(a) % 3;  // 0 left, 1 centre, 2 right
}
int VerticalRow(TextAlign a) {
  return static_cast<int>(a) / 3;  // 0 upper, 1 middle, 2 lower
}

// Rasters that took longer than this to make are kept on disk for the next run; smaller
// ones are quicker to make again than to read back.
constexpr double kWorthKeepingSeconds = 0.004;

// A picture of at least this many pixels, needed at once and not in the cache, may be drawn
// first from a stand-in made at half the width: a quarter of the pixels, made in about a
// third of the time (a full-screen backdrop in 15 ms instead of 50).
constexpr double kStandInPixels = 128.0 * 1024.0;

double PixelsAt(const Sprite& sprite, int width) {
  const Vec2 own = sprite.Size();
  return static_cast<double>(width) * width * own.y / own.x;
}

// Large enough for a stand-in, and for the game's thread to make it in bands.
bool IsLarge(const Sprite& sprite, int width) {
  return PixelsAt(sprite, width) >= kStandInPixels;
}

int StandInWidth(const Sprite& sprite, int width) {
  return IsLarge(sprite, width) ? std::max(1, width / 2) : width;
}

// The game's thread makes a large picture a band at a time, the first band this many
// rows (to learn how fast the picture goes), the later ones as many as the frame's budget
// holds but at least kLeastBand rows and a twelfth of the picture: every band reads and
// outlines the whole picture again before it fills its rows, so more bands cost more in
// all (on a phone slowed four times a full-screen backdrop takes twelve bands of about
// 35 ms, a fifth more in all than eight of 50 ms, instead of one of 370).
constexpr int kFirstBand = 32;
constexpr int kLeastBand = 16;
constexpr int kMostBands = 12;

// Rows [top, top + rows) of a 32-bit RGBA raster fully covered.
bool RowsOpaque(const SDL_Surface& s, int top, int rows) {
  if (s.format->format != SDL_PIXELFORMAT_RGBA32) return false;
  for (int y = top; y < top + rows; ++y) {
    const auto* row = reinterpret_cast<const Uint8*>(s.pixels) +
                      static_cast<std::size_t>(y) * static_cast<std::size_t>(s.pitch);
    for (int x = 0; x < s.w; ++x) {
      if (row[x * 4 + 3] != 255) return false;
    }
  }
  return true;
}

// Every pixel of it.
bool IsOpaque(const SDL_Surface& s) {
  return RowsOpaque(s, 0, s.h);
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void PictureStyle(SDL_Texture* texture) {
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
}

// A picture drawn a whole number of pixels wide (at its layout size, as most are) is made
// exactly that wide and copied pixel for pixel: the width, or 0 for a width in between.
int WholeWidth(float pixels) {
  const float whole = std::round(pixels);
  return whole >= 1.0f && std::fabs(pixels - whole) < 0.01f ? static_cast<int>(whole) : 0;
}

Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0.0f) return v;
  const float r = degrees * kDegToRad;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

struct SdlCore::Banding {
  RasterOrder order;
  SDL_Surface* surface = nullptr;  // the whole raster; the rows above `row` are made
  int row = 0;
  bool opaque = true;    // so far
  double seconds = 0.0;  // the bands so far took
};

int QuantizeUp(float pixels) {
  if (!(pixels > 1.0f)) return 1;
  const int n = static_cast<int>(std::ceil(pixels - 0.01f));
  if (n <= 16) return n;
  int top = 16;
  while (top * 2 <= n)
    top *= 2;
  const int step = top / 16;
  return (n + step - 1) / step * step;
}

SdlCore::SdlCore(SDL_Renderer* renderer, FontFiles fonts, SDL_Surface* softwareScreen)
    : sdl_(renderer),
      screen_(softwareScreen && softwareScreen->format->format == SDL_PIXELFORMAT_RGBA32
                  ? softwareScreen
                  : nullptr),
      fonts_(std::move(fonts)),
      noSliceCanvas_(!SDL_RenderTargetSupported(renderer)) {
#ifdef __GLIBC__
  // Rasters and their textures are megabytes each and come and go as screens change. The C
  // library would otherwise raise its threshold for mapping large blocks after the first
  // ones are freed and serve later ones from the heap, which keeps their memory after they
  // are gone; a fixed threshold maps every block of a megabyte or more, and gives it back
  // when it is freed.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
  TTF_Init();
  SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  if (white) {
    SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
    white_ = PictureTexture(white);
    SDL_FreeSurface(white);
  }
  clips_.reserve(16);
}

SdlCore::~SdlCore() {
  maker_.reset();  // the helpers stop before the cache they write to goes
  if (banding_) SDL_FreeSurface(banding_->surface);
  for (auto& [key, entry] : sprites_) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  }
  for (auto& [key, entry] : texts_) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  }
  for (const SliceCanvas& c : sliceCanvases_)
    SDL_DestroyTexture(c.texture);
  for (auto& [key, font] : fontsBySize_)
    TTF_CloseFont(font);
  if (white_) SDL_DestroyTexture(white_);
  TTF_Quit();
}

void SdlCore::BeginFrame(const ScreenMapping& mapping, Color background, Color bars) {
  mapping_ = mapping;
  ++frame_;
  stats_.drawCalls = 0;
  textsSettling_ = false;
  clips_.clear();
  clippedOut_ = false;
  SDL_RenderSetClipRect(sdl_, nullptr);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdl_, Channel(bars.r), Channel(bars.g), Channel(bars.b), 255);
  SDL_RenderClear(sdl_);
  // The reference area is the base clip: nothing spills into the letterbox bars.
  const Rect area{{0.0f, 0.0f}, mapping_.referenceSize};
  SDL_SetRenderDrawColor(sdl_, Channel(background.r), Channel(background.g), Channel(background.b),
                         255);
  PushClip(area);
  SDL_RenderFillRect(sdl_, nullptr);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

void SdlCore::EndFrame() {
  SDL_RenderSetClipRect(sdl_, nullptr);
  clips_.clear();
  ++stats_.framesDrawn;
  if (frame_ % kSweepEvery == 0) Sweep();
  stats_.cachedTextures = sprites_.size() + texts_.size();
  std::uint64_t bytes = 0;
  for (const auto& [key, entry] : sprites_)
    bytes += static_cast<std::uint64_t>(entry.width) * static_cast<std::uint64_t>(entry.height) * 4;
  for (const auto& [key, entry] : texts_)
    bytes += static_cast<std::uint64_t>(entry.width) * static_cast<std::uint64_t>(entry.height) * 4;
  for (const SliceCanvas& c : sliceCanvases_)
    bytes += static_cast<std::uint64_t>(c.width) * static_cast<std::uint64_t>(c.height) * 4;
  if (bytes > kTextureBudget) KeepUnderBudget(bytes);
  stats_.cachedTextureBytes = bytes;
}

void SdlCore::KeepUnderBudget(std::uint64_t& bytes) {
  // What this frame drew stays; the other sprite pictures go, least recently drawn first
  // (the big ones come back from the raster cache quickly when a screen opens again).
  evictOrder_.clear();
  for (const auto& [key, entry] : sprites_) {
    if (entry.lastUsed < frame_) evictOrder_.emplace_back(entry.lastUsed, key);
  }
  std::sort(evictOrder_.begin(), evictOrder_.end());
  for (const auto& [lastUsed, key] : evictOrder_) {
    if (bytes <= kTextureBudget) break;
    const auto it = sprites_.find(key);
    bytes -= static_cast<std::uint64_t>(it->second.width) *
             static_cast<std::uint64_t>(it->second.height) * 4;
    ForgetRaster(it);
    ++stats_.rastersEvicted;
  }
}

void SdlCore::Sweep() {
  // A picture made ahead counts as drawn in the frame after it was made.
  const auto stale = [&](std::uint64_t lastUsed) {
    return lastUsed < frame_ && frame_ - lastUsed > kKeepFrames;
  };
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    if (stale(it->second.lastUsed)) {
      it = ForgetRaster(it);
    } else {
      ++it;
    }
  }
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (stale(it->second.lastUsed)) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(sliceCanvases_, [&](const SliceCanvas& c) {
    if (!stale(c.lastUsed)) return false;
    SDL_DestroyTexture(c.texture);
    return true;
  });
}

SDL_Texture* SdlCore::SliceCanvasFor(int width, int height) {
  if (noSliceCanvas_) return nullptr;
  for (SliceCanvas& c : sliceCanvases_) {
    if (c.width == width && c.height == height && c.lastUsed != frame_) {
      c.lastUsed = frame_;
      return c.texture;
    }
  }
  // Canvases drawn neither in this frame nor in the last are sizes an animation has left.
  std::erase_if(sliceCanvases_, [&](const SliceCanvas& c) {
    if (c.lastUsed + 1 >= frame_) return false;
    SDL_DestroyTexture(c.texture);
    return true;
  });
  SDL_Texture* texture =
      SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!texture) return nullptr;
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  sliceCanvases_.push_back({texture, width, height, frame_});
  return texture;
}

void SdlCore::PushClip(const Rect& reference) {
  const Rect clip = clips_.empty() ? reference : clips_.back().Intersect(reference);
  clips_.push_back(clip);
  ApplyClip();
}

void SdlCore::PopClip() {
  // The base clip (the reference area) stays until the frame ends.
  if (clips_.size() > 1) clips_.pop_back();
  ApplyClip();
}

void SdlCore::ApplyClip() {
  if (clips_.empty()) {
    clippedOut_ = false;
    SDL_RenderSetClipRect(sdl_, nullptr);
    return;
  }
  const Rect& c = clips_.back();
  const Vec2 topLeft = mapping_.ToOutput({c.min.x, c.max.y});
  const Vec2 bottomRight = mapping_.ToOutput({c.max.x, c.min.y});
  SDL_Rect& r = clip_;
  r.x = static_cast<int>(std::lround(topLeft.x));
  r.y = static_cast<int>(std::lround(topLeft.y));
  r.w = static_cast<int>(std::lround(bottomRight.x)) - r.x;
  r.h = static_cast<int>(std::lround(bottomRight.y)) - r.y;
  clippedOut_ = r.w <= 0 || r.h <= 0;
  if (!clippedOut_) SDL_RenderSetClipRect(sdl_, &r);
}

void SdlCore::Copy(SDL_Texture* texture, const SDL_Rect* source, Vec2 centerOut, Vec2 sizeOut,
                   float angle, bool flipX, bool flipY, Color tint, bool opaque) {
  SDL_SetTextureColorMod(texture, Channel(tint.r), Channel(tint.g), Channel(tint.b));
  SDL_SetTextureAlphaMod(texture, Channel(tint.a));
  const SDL_FRect dst{centerOut.x - sizeOut.x * 0.5f, centerOut.y - sizeOut.y * 0.5f, sizeOut.x,
                      sizeOut.y};
  ++stats_.drawCalls;
  const float turn = std::remainder(angle, 360.0f);
  if (std::fabs(turn) < 0.01f && !flipX && !flipY) {
    // An opaque picture at full alpha covers what is below it: copying it is enough, and
    // far cheaper than blending in the software renderer.
    SDL_SetTextureBlendMode(
        texture, opaque && Channel(tint.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopyF(sdl_, texture, source, &dst);
    return;
  }
  if (TurnedCopy(texture, source, centerOut, sizeOut, turn, flipX, flipY, tint)) return;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  // The output's y points down, so a turn that looks counter-clockwise is a negative angle
  // for SDL; the mirrors are in the picture's own axes and carry over unchanged.
  SDL_RenderCopyExF(sdl_, texture, source, &dst, -static_cast<double>(turn), nullptr,
                    static_cast<SDL_RendererFlip>(flip));
}

SDL_Texture* SdlCore::PictureTexture(SDL_Surface* surface) {
  if (screen_) {
    // On the software screen a picture is kept as 32-bit RGBA pixels that TurnedCopy can
    // read (a streaming texture is a plain surface there: locking it copies nothing).
    SDL_Texture* texture = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    void* pixels = nullptr;
    int pitch = 0;
    if (texture && SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
      const int converted =
          SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                            surface->pitch, SDL_PIXELFORMAT_RGBA32, pixels, pitch);
      SDL_UnlockTexture(texture);
      if (converted == 0) {
        PictureStyle(texture);
        return texture;
      }
    }
    if (texture) SDL_DestroyTexture(texture);
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl_, surface);
  if (texture) PictureStyle(texture);
  return texture;
}

bool SdlCore::TurnedCopy(SDL_Texture* texture, const SDL_Rect* source, Vec2 centerOut, Vec2 sizeOut,
                         float degrees, bool flipX, bool flipY, Color tint) {
  if (!screen_ || SDL_GetRenderTarget(sdl_) != nullptr || clips_.empty()) return false;
  Uint32 format = 0;
  int access = 0, tw = 0, th = 0;
  if (SDL_QueryTexture(texture, &format, &access, &tw, &th) != 0 ||
      format != SDL_PIXELFORMAT_RGBA32 || access != SDL_TEXTUREACCESS_STREAMING) {
    return false;
  }
  const SDL_Rect src = source ? *source : SDL_Rect{0, 0, tw, th};
  if (src.w <= 0 || src.h <= 0 || src.x < 0 || src.y < 0 || src.x + src.w > tw ||
      src.y + src.h > th) {
    return false;
  }
  void* texturePixels = nullptr;
  int texturePitch = 0;
  if (SDL_LockTexture(texture, nullptr, &texturePixels, &texturePitch) != 0) return false;
  // What the renderer has batched lands first, so the copy goes on top of it.
  SDL_RenderFlush(sdl_);

  const TurnedPicture picture{static_cast<const Uint8*>(texturePixels), texturePitch, src};
  BlendTurned(picture, *screen_, clip_, {centerOut, sizeOut, degrees, flipX, flipY},
              {Channel(tint.r), Channel(tint.g), Channel(tint.b), Channel(tint.a)});
  SDL_UnlockTexture(texture);
  return true;
}

void SdlCore::FillQuad(const DrawQuad& quad, Color tint) {
  const Vec2 size{std::fabs(quad.size.x) * mapping_.scale, std::fabs(quad.size.y) * mapping_.scale};
  const Vec2 center = mapping_.ToOutput(quad.center);
  if (std::fabs(std::remainder(quad.angle, 360.0f)) < 0.01f) {
    SDL_SetRenderDrawColor(sdl_, Channel(tint.r), Channel(tint.g), Channel(tint.b),
                           Channel(tint.a));
    const SDL_FRect r{center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
    ++stats_.drawCalls;
    SDL_RenderFillRectF(sdl_, &r);
    return;
  }
  if (white_) Copy(white_, nullptr, center, size, quad.angle, false, false, tint);
}

std::uint64_t SdlCore::RasterKey(const Sprite& sprite, int rasterWidth) {
  return (sprite.Id() << 16) | static_cast<std::uint64_t>(rasterWidth);
}

MadeRaster SdlCore::MakeRaster(const RasterOrder& order) const {
  MadeRaster made;
  made.order = order;
  const auto started = std::chrono::steady_clock::now();
  const std::string& svg = order.sprite->SvgText();
  made.surface = cache_ ? cache_->Load(svg, order.width) : nullptr;
  if (made.surface) {
    made.read = true;
  } else {
    const int width = order.standIn ? StandInWidth(*order.sprite, order.width) : order.width;
    made.standIn = width != order.width;
    made.surface = RasterWhole(*order.sprite, width);
    if (made.surface && !made.standIn) KeepIfSlow(order, *made.surface, SecondsSince(started));
  }
  if (made.surface) made.opaque = IsOpaque(*made.surface);
  made.seconds = SecondsSince(started);
  return made;
}

SdlCore::CachedTexture& SdlCore::Adopt(MadeRaster& made, std::uint64_t lastUsed) {
  if (made.read) {
    ++stats_.rastersRead;
    stats_.rasterReadSeconds += made.seconds;
  } else {
    ++stats_.spriteRasters;
    stats_.spriteRasterSeconds += made.seconds;
  }
  if (made.standIn) ++stats_.standIns;
  CachedTexture entry;
  entry.standIn = made.standIn;
  if (made.surface) {
    entry.opaque = made.opaque;
    entry.texture = PictureTexture(made.surface);
    entry.width = made.surface->w;
    entry.height = made.surface->h;
    SDL_FreeSurface(made.surface);
    made.surface = nullptr;
  }
  const Sprite& sprite = *made.order.sprite;
  if (!entry.texture) {
    Log::Error("sprite " + sprite.Name() + ": cannot rasterise at " +
               std::to_string(made.order.width) + " px wide: " + SDL_GetError());
  }
  entry.lastUsed = lastUsed;
  const auto [it, added] = sprites_.emplace(made.order.key, entry);
  if (added) {
    widthsOf_[sprite.Id()].push_back(made.order.width);
  } else if (it->second.standIn && !entry.standIn) {
    // The full raster takes the stand-in's place.
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    entry.lastUsed = std::max(entry.lastUsed, it->second.lastUsed);
    it->second = entry;
  } else if (entry.texture) {
    // Made twice: the stand-in asked for while its bands went on was read whole from the
    // cache. The first one stays.
    SDL_DestroyTexture(entry.texture);
  }
  if (made.standIn) {
    // Drawn stretched until the full raster is made, beside the game or a share a frame.
    PlaceOrder({made.order.key, made.order.sprite, made.order.width, false}, true);
  }
  return it->second;
}

SdlCore::CachedTexture* SdlCore::SpriteTexture(const Sprite& sprite, int rasterWidth) {
  const std::uint64_t key = RasterKey(sprite, rasterWidth);
  if (const auto it = sprites_.find(key);
      it != sprites_.end() && (standIns_ || !it->second.standIn)) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  // Not made yet, or a frame drawn sharp meets a stand-in. Ordered ahead (a stand-in's full
  // raster always is): made now if no one has begun it, else waited for; never made twice.
  // Where stand-ins are allowed a large picture no one has begun is made at half size
  // first; the full order keeps the sprite alive until it is made.
  SpriteHandle owner = standIns_ ? sprite.weak_from_this().lock() : nullptr;
  const bool standIn = owner != nullptr;
  std::optional<MadeRaster> made;
  if (banding_ && banding_->order.key == key) {
    if (standIn) {
      // Being made in bands: a stand-in now, and the bands go on.
      made = MakeRaster({key, std::move(owner), rasterWidth, true});
      return &Adopt(*made, frame_);
    }
    MakeBands(std::numeric_limits<double>::infinity());
  }
  if (maker_) made = maker_->Await(key, standIn);
  if (made) {
    ++prepared_.made;
  } else {
    // Made here and now: unless it may be a stand-in, the order need not own the sprite.
    if (!owner) owner = SpriteHandle(SpriteHandle(), &sprite);
    made = MakeRaster({key, std::move(owner), rasterWidth, standIn});
  }
  return &Adopt(*made, frame_);
}

RasterMaker& SdlCore::Maker() {
  if (!maker_) {
    maker_ = std::make_unique<RasterMaker>(RasterMaker::HelpersForThisMachine(),
                                           [this](const RasterOrder& o) { return MakeRaster(o); });
  }
  return *maker_;
}

void SdlCore::OrderRaster(const SpriteHandle& sprite, int rasterWidth, bool soon) {
  const std::uint64_t key = RasterKey(*sprite, rasterWidth);
  if (const auto it = sprites_.find(key); it != sprites_.end()) {
    it->second.lastUsed = std::max(it->second.lastUsed, frame_ + 1);
    return;
  }
  if (Maker().Has(key)) return;
  // Before the first frame shows, every picture ordered is wanted at once (as a stand-in,
  // unless the first frame is to make its pictures whole).
  const bool atOnce = standIns_ && firstFrameStandIns_ && frame_ == 0;
  if (soon && standIns_ && !atOnce) {
    // A screen that may open any moment: what it needs to show at all comes first.
    if (!IsLarge(*sprite, rasterWidth) || Cached(*sprite, rasterWidth)) {
      PlaceOrder({key, sprite, rasterWidth, false}, true);
      return;
    }
    standInsAhead_.push_back({key, sprite, rasterWidth, true});
  }
  PlaceOrder({key, sprite, rasterWidth, atOnce}, false);
}

bool SdlCore::MakeStandInAhead() {
  while (!standInsAhead_.empty()) {
    RasterOrder order = std::move(standInsAhead_.front());
    standInsAhead_.pop_front();
    // Not wanted once anything is drawn for the key, or the full order is gone.
    if (!standIns_ || sprites_.contains(order.key) || !maker_->Has(order.key)) continue;
    MadeRaster made = MakeRaster(order);
    Adopt(made, frame_ + 1);
    return true;
  }
  return false;
}

void SdlCore::PlaceOrder(RasterOrder order, bool first) {
  const bool wasDone = prepared_.Done();
  if (!Maker().Order(std::move(order), first)) return;  // on order already
  if (wasDone) prepared_ = {};
  ++prepared_.ordered;
}

float SdlCore::DrawWidth(const Sprite& sprite, Vec2 sizeOut) {
  const Vec2 own = sprite.Size();
  // The rasteriser keeps the picture's aspect, so ask for the width that covers both sides
  // and let the copy stretch the other.
  const float width = std::max(sizeOut.x, sizeOut.y * own.x / own.y);
  return std::min(width, kMaxRaster * std::min(1.0f, own.x / own.y));
}

int SdlCore::SlicedWidth(const Sprite& sprite, Vec2 borderScale, float mappingScale) {
  // One raster at the scale that draws the borders at their size.
  const Vec2 own = sprite.Size();
  const float k = std::max(borderScale.x, borderScale.y) * mappingScale;
  return QuantizeUp(std::clamp(own.x * k, 1.0f, kMaxRaster * std::min(1.0f, own.x / own.y)));
}

void SdlCore::PrepareDraw(const ScreenMapping& mapping, const SpriteHandle& sprite,
                          const DrawQuad& quad, bool soon) {
  const Vec2 sizeOut{std::fabs(quad.size.x) * mapping.scale,
                     std::fabs(quad.size.y) * mapping.scale};
  if (sizeOut.x < 0.01f || sizeOut.y < 0.01f) return;
  const float width = DrawWidth(*sprite, sizeOut);
  int rasterWidth = WholeWidth(width);
  if (rasterWidth == 0) {
    // As Draw: a raster near enough serves (kept for the frame after this); else one on the
    // ladder.
    if (NearbyRaster(*sprite, width, frame_ + 1)) return;
    rasterWidth = QuantizeUp(width);
  }
  OrderRaster(sprite, rasterWidth, soon);
}

void SdlCore::PrepareSliced(const ScreenMapping& mapping, const SpriteHandle& sprite,
                            const DrawQuad& quad, SliceBorders, Vec2 borderScale, bool soon) {
  const float ms = mapping.scale;
  if (std::fabs(quad.size.x) * ms < 0.01f || std::fabs(quad.size.y) * ms < 0.01f) return;
  OrderRaster(sprite, SlicedWidth(*sprite, borderScale, ms), soon);
}

std::size_t SdlCore::AdoptMade() {
  if (!maker_) return 0;
  madeScratch_.clear();
  maker_->TakeMade(madeScratch_);
  for (MadeRaster& made : madeScratch_) {
    Adopt(made, frame_ + 1);
    ++prepared_.made;
  }
  const std::size_t taken = madeScratch_.size();
  madeScratch_.clear();
  return taken;
}

std::size_t SdlCore::MakePrepared(double budgetSeconds) {
  if (!maker_) return 0;
  const auto started = std::chrono::steady_clock::now();
  std::size_t taken = AdoptMade();
  bool progressed = taken > 0;
  // Within the budget, and at least one picture (or one band of a large one) per call: the
  // queue always finishes.
  while (budgetSeconds > 0.0 && (!progressed || SecondsSince(started) < budgetSeconds)) {
    if (MakeStandInAhead()) {
      progressed = true;
      continue;
    }
    if (!banding_) {
      std::optional<RasterOrder> order = maker_->Begin();
      if (!order) {
        // Nothing is waiting: the rest is in the helpers' hands.
        if (!progressed && maker_->AwaitAny()) taken += AdoptMade();
        break;
      }
      if (!BeginBands(*order)) maker_->Done(MakeRaster(*order));
    }
    if (banding_ && !MakeBands(budgetSeconds - SecondsSince(started))) break;  // next frame
    taken += AdoptMade();
    progressed = true;
  }
  return maker_->Pending();
}

bool SdlCore::BeginBands(RasterOrder& order) {
  const Sprite& sprite = *order.sprite;
  if (order.standIn || !sprite.HasBands() || !IsLarge(sprite, order.width)) return false;
  // One the cache holds is read back whole, quicker than any band.
  if (Cached(sprite, order.width)) return false;
  SDL_Surface* surface = EmptyRaster(sprite, order.width);
  if (!surface) return false;
  banding_ = std::make_unique<Banding>();
  banding_->order = std::move(order);
  banding_->surface = surface;
  return true;
}

bool SdlCore::MakeBands(double seconds) {
  Banding& b = *banding_;
  const auto started = std::chrono::steady_clock::now();
  do {
    const int left = b.surface->h - b.row;
    int rows = kFirstBand;
    if (b.row > 0 && b.seconds > 0.0) {
      const double fit = (seconds - SecondsSince(started)) * b.row / b.seconds;
      const int least = std::max(kLeastBand, (b.surface->h + kMostBands - 1) / kMostBands);
      rows = fit >= left ? left : (fit <= least ? least : static_cast<int>(fit));
    }
    rows = std::min(rows, left);
    const auto bandStarted = std::chrono::steady_clock::now();
    if (!RasterRows(*b.order.sprite, b.row, rows, *b.surface)) {
      // The rasteriser refused a band: the picture is made whole instead.
      SDL_FreeSurface(b.surface);
      b.surface = nullptr;
      break;
    }
    b.opaque = b.opaque && RowsOpaque(*b.surface, b.row, rows);
    const double took = SecondsSince(bandStarted);
    b.seconds += took;
    b.row += rows;
  } while (b.row < b.surface->h && SecondsSince(started) < seconds);
  if (b.surface && b.row < b.surface->h) return false;
  EndBands();
  return true;
}

bool SdlCore::Cached(const Sprite& sprite, int width) const {
  return cache_ && cache_->Has(sprite.SvgText(), width);
}

void SdlCore::KeepIfSlow(const RasterOrder& order, const SDL_Surface& raster,
                         double seconds) const {
  if (cache_ && seconds >= kWorthKeepingSeconds)
    cache_->Store(order.sprite->SvgText(), order.width, raster);
}

void SdlCore::EndBands() {
  std::unique_ptr<Banding> b = std::move(banding_);
  if (!b->surface) {
    maker_->Done(MakeRaster(b->order));
    return;
  }
  MadeRaster made;
  made.order = std::move(b->order);
  made.surface = b->surface;
  made.opaque = b->opaque;
  made.seconds = b->seconds;
  KeepIfSlow(made.order, *made.surface, made.seconds);
  maker_->Done(std::move(made));
}

void SdlCore::FinishPrepared() {
  standInsAhead_.clear();  // the full pictures are made now
  if (!maker_) return;
  if (banding_) MakeBands(std::numeric_limits<double>::infinity());
  maker_->FinishAll();
  AdoptMade();
}

PreparedPictures SdlCore::Prepared() const {
  return prepared_;
}

void SdlCore::SetRasterCacheFolder(std::string folder) {
  // The helpers use the cache: what they are making is finished first.
  FinishPrepared();
  cache_ = folder.empty() ? nullptr : std::make_unique<RasterCache>(std::move(folder));
}

void SdlCore::Draw(const Sprite* sprite, const DrawQuad& quad, Color tint) {
  if (clippedOut_ || tint.a <= 0.0f) return;
  const Vec2 sizeOut{std::fabs(quad.size.x) * mapping_.scale,
                     std::fabs(quad.size.y) * mapping_.scale};
  if (sizeOut.x < 0.01f || sizeOut.y < 0.01f) return;
  if (!sprite) {
    FillQuad(quad, tint);
    return;
  }
  const float width = DrawWidth(*sprite, sizeOut);
  const int whole = WholeWidth(width);
  // A width in between (a scale on its way somewhere, a pop-in, a punch) is drawn from a
  // raster the picture has already, when one is near enough, and otherwise from a new one
  // on the ladder: an animation makes a few rasters, not one per frame.
  const CachedTexture* t =
      whole > 0 ? SpriteTexture(*sprite, whole) : NearbyRaster(*sprite, width, frame_);
  if (!t) t = SpriteTexture(*sprite, QuantizeUp(width));
  if (!t->texture) return;
  Copy(t->texture, nullptr, mapping_.ToOutput(quad.center), sizeOut, quad.angle, quad.flipX,
       quad.flipY, tint, t->opaque);
}

SdlCore::CachedTexture* SdlCore::NearbyRaster(const Sprite& sprite, float width,
                                              std::uint64_t usedIn) {
  const auto found = widthsOf_.find(sprite.Id());
  if (found == widthsOf_.end()) return nullptr;
  // The smallest raster up to twice as wide (drawn smaller, it stays sharp), else the
  // widest down to a tenth narrower (drawn that little larger, it looks the same). A size
  // that stays in between, a world sprite's for one, so keeps a sharp raster of its own.
  int above = 0, below = 0;
  for (const int w : found->second) {
    const auto f = static_cast<float>(w);
    if (f >= width && f <= 2.0f * width && (above == 0 || w < above)) above = w;
    if (f < width && f >= 0.9f * width && w > below) below = w;
  }
  const int pick = above > 0 ? above : below;
  if (pick == 0) return nullptr;
  const auto it = sprites_.find(RasterKey(sprite, pick));
  if (it == sprites_.end() || !it->second.texture) return nullptr;
  if (it->second.standIn && !standIns_) return nullptr;  // a frame drawn sharp
  it->second.lastUsed = std::max(it->second.lastUsed, usedIn);
  return &it->second;
}

std::unordered_map<std::uint64_t, SdlCore::CachedTexture>::iterator SdlCore::ForgetRaster(
    std::unordered_map<std::uint64_t, CachedTexture>::iterator it) {
  if (it->second.texture) SDL_DestroyTexture(it->second.texture);
  const std::uint64_t id = it->first >> 16;
  if (const auto widths = widthsOf_.find(id); widths != widthsOf_.end()) {
    std::erase(widths->second, static_cast<int>(it->first & 0xffff));
    if (widths->second.empty()) widthsOf_.erase(widths);
  }
  return sprites_.erase(it);
}

void SdlCore::DrawSliced(const Sprite& sprite, const DrawQuad& quad, SliceBorders borders,
                         Vec2 borderScale, Color tint) {
  if (clippedOut_ || tint.a <= 0.0f) return;
  const float ms = mapping_.scale;
  const Vec2 q{std::fabs(quad.size.x), std::fabs(quad.size.y)};
  if (q.x * ms < 0.01f || q.y * ms < 0.01f) return;
  const Vec2 own = sprite.Size();
  borders.left = std::clamp(borders.left, 0.0f, own.x);
  borders.right = std::clamp(borders.right, 0.0f, own.x - borders.left);
  borders.bottom = std::clamp(borders.bottom, 0.0f, own.y);
  borders.top = std::clamp(borders.top, 0.0f, own.y - borders.bottom);

  // Drawn borders in reference pixels, shrunk together when the quad is smaller than them.
  float left = borders.left * borderScale.x, right = borders.right * borderScale.x;
  float bottom = borders.bottom * borderScale.y, top = borders.top * borderScale.y;
  if (left + right > q.x) {
    const float f = q.x / (left + right);
    left *= f;
    right *= f;
  }
  if (bottom + top > q.y) {
    const float f = q.y / (bottom + top);
    bottom *= f;
    top *= f;
  }

  const CachedTexture* t = SpriteTexture(sprite, SlicedWidth(sprite, borderScale, ms));
  if (!t->texture) return;
  const float tx = static_cast<float>(t->width) / own.x;
  const float ty = static_cast<float>(t->height) / own.y;
  const int sl = static_cast<int>(std::lround(borders.left * tx));
  const int sr = static_cast<int>(std::lround(borders.right * tx));
  const int sb = static_cast<int>(std::lround(borders.bottom * ty));
  const int st = static_cast<int>(std::lround(borders.top * ty));
  const int srcX[4] = {0, sl, std::max(sl, t->width - sr), t->width};
  // Texture rows run downwards: the top border is at row 0.
  const int srcY[4] = {t->height, std::max(st, t->height - sb), st, 0};
  const float dstX[4] = {0.0f, left, q.x - right, q.x};
  const float dstY[4] = {0.0f, bottom, q.y - top, q.y};

  const bool straight = std::fabs(std::remainder(quad.angle, 360.0f)) < 0.01f;
  const Vec2 centerOut = mapping_.ToOutput(quad.center);
  if (!straight || quad.flipX || quad.flipY) {
    // Turned or mirrored, the pieces are put together straight on a canvas of the picture's
    // size, which is then drawn as one: turned one by one, their edges would not meet.
    const int cw = std::max(1, static_cast<int>(std::lround(q.x * ms)));
    const int ch = std::max(1, static_cast<int>(std::lround(q.y * ms)));
    SDL_Texture* canvas = SliceCanvasFor(cw, ch);
    SDL_Texture* screen = SDL_GetRenderTarget(sdl_);
    if (canvas && SDL_SetRenderTarget(sdl_, canvas) == 0) {
      SDL_RenderSetClipRect(sdl_, nullptr);
      SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
      SDL_RenderClear(sdl_);
      SDL_SetTextureColorMod(t->texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(t->texture, 255);
      SDL_SetTextureBlendMode(t->texture, SDL_BLENDMODE_NONE);
      const float sx = static_cast<float>(cw) / q.x, sy = static_cast<float>(ch) / q.y;
      for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
          const SDL_Rect src{srcX[col], srcY[row + 1], srcX[col + 1] - srcX[col],
                             srcY[row] - srcY[row + 1]};
          const int x0 = static_cast<int>(std::lround(dstX[col] * sx));
          const int x1 = static_cast<int>(std::lround(dstX[col + 1] * sx));
          // The canvas's rows run downwards, as the texture's do.
          const int y0 = static_cast<int>(std::lround((q.y - dstY[row + 1]) * sy));
          const int y1 = static_cast<int>(std::lround((q.y - dstY[row]) * sy));
          if (src.w <= 0 || src.h <= 0 || x1 <= x0 || y1 <= y0) continue;
          const SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
          SDL_RenderCopy(sdl_, t->texture, &src, &dst);
        }
      }
      SDL_SetRenderTarget(sdl_, screen);
      SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
      ApplyClip();
      Copy(canvas, nullptr, centerOut, {static_cast<float>(cw), static_cast<float>(ch)}, quad.angle,
           quad.flipX, quad.flipY, tint);
      return;
    }
    // No canvas (a renderer that draws on no textures): the pieces are turned one by one.
  }
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const SDL_Rect src{srcX[col], srcY[row + 1], srcX[col + 1] - srcX[col],
                         srcY[row] - srcY[row + 1]};
      const float w = dstX[col + 1] - dstX[col];
      const float h = dstY[row + 1] - dstY[row];
      if (src.w <= 0 || src.h <= 0 || w <= 0.0f || h <= 0.0f) continue;
      Vec2 local{(dstX[col] + dstX[col + 1]) * 0.5f - q.x * 0.5f,
                 (dstY[row] + dstY[row + 1]) * 0.5f - q.y * 0.5f};
      if (quad.flipX) local.x = -local.x;
      if (quad.flipY) local.y = -local.y;
      if (straight && !quad.flipX && !quad.flipY) {
        // Snap the pieces' edges to whole output pixels so that neighbours meet exactly.
        const float x0 = std::round(centerOut.x + (dstX[col] - q.x * 0.5f) * ms);
        const float x1 = std::round(centerOut.x + (dstX[col + 1] - q.x * 0.5f) * ms);
        const float y0 = std::round(centerOut.y - (dstY[row + 1] - q.y * 0.5f) * ms);
        const float y1 = std::round(centerOut.y - (dstY[row] - q.y * 0.5f) * ms);
        if (x1 <= x0 || y1 <= y0) continue;
        Copy(t->texture, &src, {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, {x1 - x0, y1 - y0}, 0.0f,
             false, false, tint, t->opaque);
        continue;
      }
      const Vec2 at = mapping_.ToOutput(quad.center + Rotate(local, quad.angle));
      Copy(t->texture, &src, at, {w * ms, h * ms}, quad.angle, quad.flipX, quad.flipY, tint);
    }
  }
}

TTF_Font* SdlCore::Font(int pixelSize, bool bold) {
  const int key = pixelSize * 2 + (bold ? 1 : 0);
  if (auto it = fontsBySize_.find(key); it != fontsBySize_.end()) return it->second;
  const std::string& file = bold ? fonts_.bold : fonts_.regular;
  TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
  if (!font) {
    if (!fontFailed_) {
      Log::Error("text: cannot open the font " + (file.empty() ? fonts_.family : file) + ": " +
                 TTF_GetError());
    }
    fontFailed_ = true;
    return nullptr;
  }
  fontsBySize_.emplace(key, font);
  return font;
}

void SdlCore::Rerender(CachedText& entry, std::string_view text) {
  if (entry.texture) SDL_DestroyTexture(entry.texture);
  entry.texture = nullptr;
  entry.width = entry.height = 0;
  entry.text.assign(text.data(), text.size());
  ++stats_.textRenders;
  TTF_Font* font = Font(entry.pixelSize, entry.bold);
  if (!font) return;
  entry.lineHeight = TTF_FontHeight(font);
  if (entry.text.empty()) return;
  static constexpr int kWrapAlign[3] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER,
                                        TTF_WRAPPED_ALIGN_RIGHT};
  TTF_SetFontWrappedAlign(font, kWrapAlign[entry.align]);
  // Drawn in white and tinted at the copy, so a colour or alpha change costs nothing.
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, entry.text.c_str(), white,
                                                        static_cast<Uint32>(entry.wrapPixels));
  if (!surface) return;
  entry.texture = PictureTexture(surface);
  entry.width = surface->w;
  entry.height = surface->h;
  SDL_FreeSurface(surface);
}

void SdlCore::DrawText(const TextDraw& td) {
  if (clippedOut_ || td.color.a <= 0.0f || td.fontSize <= 0.0f) return;
  if (td.text.empty() && !td.caret) return;
  const float ms = mapping_.scale;
  const float glyphOut = td.fontSize * std::fabs(td.glyphScale) * ms;
  if (glyphOut < 1.0f) return;
  const int wanted = std::min(QuantizeUp(glyphOut), 512);
  const int column = HorizontalColumn(td.align);
  const int row = VerticalRow(td.align);

  CachedText& entry = texts_[td.owner];
  const bool changed = entry.lastUsed == 0 || entry.text != td.text || entry.bold != td.bold ||
                       entry.align != column || entry.wrapWidth != td.wrapWidth ||
                       entry.fontSize != td.fontSize;
  bool resize = false;
  if (!changed && wanted != entry.pixelSize) {
    // While the size animates (a punch, a pop-in) the picture is scaled; it is rendered
    // again when the size is far off, or once it has settled at the new size.
    if (wanted == entry.wantedSize) {
      ++entry.wantedFrames;
    } else {
      entry.wantedSize = wanted;
      entry.wantedFrames = 1;
    }
    const float ratio = static_cast<float>(wanted) / static_cast<float>(entry.pixelSize);
    resize = ratio > 1.25f || ratio < 0.8f || entry.wantedFrames >= 8;
    if (!resize) textsSettling_ = true;
  } else {
    entry.wantedFrames = 0;
  }
  if (changed || resize) {
    entry.pixelSize = wanted;
    entry.wantedFrames = 0;
    entry.wrapWidth = td.wrapWidth;
    entry.fontSize = td.fontSize;
    entry.wrapPixels = td.wrapWidth > 0.0f
                           ? std::max(1, static_cast<int>(td.wrapWidth * wanted / td.fontSize))
                           : 0;
    entry.bold = td.bold;
    entry.align = column;
    const auto started = std::chrono::steady_clock::now();
    Rerender(entry, td.text);
    stats_.textRenderSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  }
  entry.lastUsed = frame_;
  const int pixelSize = entry.pixelSize;
  const float k = glyphOut / static_cast<float>(pixelSize);

  // Placement inside the box, in output pixels along the box's own axes (y up).
  const Vec2 box{std::fabs(td.box.size.x) * ms, std::fabs(td.box.size.y) * ms};
  const Vec2 textSize{entry.width * k, std::max(entry.height, entry.lineHeight) * k};
  const float x = column == 0 ? (textSize.x - box.x) * 0.5f
                              : (column == 2 ? (box.x - textSize.x) * 0.5f : 0.0f);
  const float y =
      row == 0 ? (box.y - textSize.y) * 0.5f : (row == 2 ? (textSize.y - box.y) * 0.5f : 0.0f);
  Vec2 local{x, y};
  if (td.box.flipX) local.x = -local.x;
  if (td.box.flipY) local.y = -local.y;
  const Vec2 center = td.box.center + Rotate(local, td.box.angle) / ms;
  if (entry.texture) {
    Copy(entry.texture, nullptr, mapping_.ToOutput(center), {entry.width * k, entry.height * k},
         td.box.angle, td.box.flipX, td.box.flipY, td.color);
  }
  if (td.caret && white_) {
    // After the end of the text: at the right edge of its picture, on its last line.
    const float caretW = std::max(2.0f, pixelSize / 14.0f) * k;
    const float caretH = entry.lineHeight * k;
    Vec2 caretLocal{local.x + textSize.x * 0.5f + caretW,
                    local.y - textSize.y * 0.5f + caretH * 0.5f};
    if (entry.width == 0) caretLocal.x = local.x;
    const Vec2 at = td.box.center + Rotate(caretLocal, td.box.angle) / ms;
    Copy(white_, nullptr, mapping_.ToOutput(at), {caretW, caretH}, td.box.angle, false, false,
         td.color);
  }
}

}  // namespace engine::internal

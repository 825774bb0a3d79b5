#pragma once

// Private to src/platform/render: the drawing code that both renderer backends share. It
// includes SDL, so nothing outside render/*.cpp may include it.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/FontLocator.h"
#include "platform/render/Renderer.h"

namespace engine::internal {

// Rounds a size in pixels up to the next step of a coarse ladder: exact up to 16, then
// steps of 1/16 to 1/32 of the size. Rasters made at a laddered size are drawn slightly
// scaled down, so a size that animates reuses a few rasters instead of making a new one
// per frame.
int QuantizeUp(float pixels);

class RasterCache;
class RasterMaker;
struct MadeRaster;
struct RasterOrder;

class SdlCore {
 public:
  // The core does not own the SDL renderer; the backend destroys it after the core.
  // `softwareScreen`: the 32-bit RGBA surface a software renderer draws on, or null.
  SdlCore(SDL_Renderer* renderer, FontFiles fonts, SDL_Surface* softwareScreen = nullptr);
  ~SdlCore();
  SdlCore(const SdlCore&) = delete;
  SdlCore& operator=(const SdlCore&) = delete;

  void BeginFrame(const ScreenMapping& mapping, Color background, Color bars);
  void Draw(const Sprite* sprite, const DrawQuad& quad, Color tint);
  void DrawSliced(const Sprite& sprite, const DrawQuad& quad, SliceBorders borders,
                  Vec2 borderScale, Color tint);
  void DrawText(const TextDraw& text);
  void PushClip(const Rect& reference);
  void PopClip();
  void EndFrame();

  RenderStats& Stats() { return stats_; }
  // Whether the last frame drew a text whose picture waits for its size to settle (it is
  // rendered again after a few more frames at that size).
  bool TextsSettling() const { return textsSettling_; }
  // See Renderer::SetStandIns.
  void SetStandIns(bool allowed) { standIns_ = allowed; }
  bool StandIns() const { return standIns_; }
  void SetFirstFrameStandIns(bool allowed) { firstFrameStandIns_ = allowed; }
  // Keeps large rasters in `folder` for the next run; empty: no cache.
  void SetRasterCacheFolder(std::string folder);

  // Pictures made ahead of need (see Renderer): the raster Draw or DrawSliced would use
  // with these arguments under `mapping` is queued, unless it is made or queued already.
  void PrepareDraw(const ScreenMapping& mapping, const SpriteHandle& sprite, const DrawQuad& quad,
                   bool soon);
  void PrepareSliced(const ScreenMapping& mapping, const SpriteHandle& sprite, const DrawQuad& quad,
                     SliceBorders borders, Vec2 borderScale, bool soon);
  std::size_t MakePrepared(double budgetSeconds);
  void FinishPrepared();
  PreparedPictures Prepared() const;

 private:
  struct CachedTexture {
    SDL_Texture* texture = nullptr;  // null when the raster failed (not tried again)
    int width = 0;
    int height = 0;
    bool opaque = false;   // every pixel fully covered: copied without blending
    bool standIn = false;  // made at half size; the full raster is on order
    std::uint64_t lastUsed = 0;
  };
  struct CachedText {
    std::string text;
    int pixelSize = 0;  // the size the picture was rendered at
    float wrapWidth = 0.0f;
    float fontSize = 0.0f;
    int wrapPixels = 0;
    int wantedSize = 0;  // a different size asked for in the last frames, and how long
    int wantedFrames = 0;
    int align = 0;
    bool bold = false;
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    int lineHeight = 0;
    std::uint64_t lastUsed = 0;
  };

  // A target texture a sliced picture is put together on before it is drawn turned or
  // mirrored, so that its pieces meet without seams. Kept by size and reused, the picture
  // itself is put together again every frame it is drawn.
  struct SliceCanvas {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::uint64_t lastUsed = 0;
  };

  // A large raster made on the game's thread a band of rows at a time, over as many calls
  // of MakePrepared as it takes, so that no frame waits for the whole of it.
  struct Banding;

  static std::uint64_t RasterKey(const Sprite& sprite, int rasterWidth);
  // The width Draw asks a raster for, for a sprite drawn `sizeOut` output pixels large.
  static float DrawWidth(const Sprite& sprite, Vec2 sizeOut);
  // The raster width DrawSliced uses.
  static int SlicedWidth(const Sprite& sprite, Vec2 borderScale, float mappingScale);
  // Makes a raster (read back from the cache or rasterised, and kept in the cache when it
  // was slow to make). Safe on several threads at once.
  MadeRaster MakeRaster(const RasterOrder& order) const;
  // Whether the raster cache holds the sprite's raster at `width`.
  bool Cached(const Sprite& sprite, int width) const;
  // Keeps a full raster in the cache for the next run when it took long to make.
  void KeepIfSlow(const RasterOrder& order, const SDL_Surface& raster, double seconds) const;
  // Turns a made raster into the texture kept under its key (in place of a stand-in kept
  // there); the surface is freed. A stand-in puts the full raster on order.
  CachedTexture& Adopt(MadeRaster& made, std::uint64_t lastUsed);
  // Takes what the helpers made; how many.
  std::size_t AdoptMade();
  // Begins the order in bands (a large picture that allows them, not in the cache) and
  // true, or false: it is to be made whole.
  bool BeginBands(RasterOrder& order);
  // Makes the next bands for about `seconds` (at least one band); true when the raster is
  // whole and handed back to the maker.
  bool MakeBands(double seconds);
  // Hands the banded raster back made (whole, if a band failed).
  void EndBands();
  void OrderRaster(const SpriteHandle& sprite, int rasterWidth, bool soon);
  // Makes the next stand-in asked for ahead, if one is still wanted; false when none was.
  bool MakeStandInAhead();
  // Queues an order and counts it among the prepared pictures.
  void PlaceOrder(RasterOrder order, bool first);
  RasterMaker& Maker();
  // The `width` x `height` canvas for the next sliced picture of this frame, or null where
  // the renderer draws on no textures.
  SDL_Texture* SliceCanvasFor(int width, int height);
  CachedTexture* SpriteTexture(const Sprite& sprite, int rasterWidth);
  // A raster of the sprite already made at a width near `width`, or null; a raster found
  // counts as drawn in frame `usedIn` (or later, if it was already).
  CachedTexture* NearbyRaster(const Sprite& sprite, float width, std::uint64_t usedIn);
  // Releases a raster and forgets its width; returns the next entry.
  std::unordered_map<std::uint64_t, CachedTexture>::iterator ForgetRaster(
      std::unordered_map<std::uint64_t, CachedTexture>::iterator it);
  TTF_Font* Font(int pixelSize, bool bold);
  void Rerender(CachedText& entry, std::string_view text);
  // A texture region with its centre and size in output pixels, turned `angle` degrees
  // counter-clockwise (as seen on the screen).
  void Copy(SDL_Texture* texture, const SDL_Rect* source, Vec2 centerOut, Vec2 sizeOut, float angle,
            bool flipX, bool flipY, Color tint, bool opaque = false);
  void FillQuad(const DrawQuad& quad, Color tint);
  // A texture of the surface's pixels, blended and filtered as every picture is drawn (and
  // readable by TurnedCopy on a software screen); null when the renderer refused it.
  SDL_Texture* PictureTexture(SDL_Surface* surface);
  // A turned or mirrored copy drawn straight onto the software screen: each covered pixel
  // samples the picture bilinearly and blends it in, as SDL's own turned copy does, without
  // the turned picture SDL would first make and then blend. False where it cannot (another
  // renderer, a render target, a texture it cannot read): the caller draws it through SDL.
  bool TurnedCopy(SDL_Texture* texture, const SDL_Rect* source, Vec2 centerOut, Vec2 sizeOut,
                  float degrees, bool flipX, bool flipY, Color tint);
  void ApplyClip();
  void Sweep();
  void KeepUnderBudget(std::uint64_t& bytes);

  SDL_Renderer* sdl_;
  SDL_Surface* screen_;  // a software renderer's output, or null
  FontFiles fonts_;
  ScreenMapping mapping_;
  SDL_Texture* white_ = nullptr;
  std::unordered_map<std::uint64_t, CachedTexture> sprites_;      // key: sprite id, raster width
  std::unordered_map<std::uint64_t, std::vector<int>> widthsOf_;  // sprite id: widths made
  std::unordered_map<std::uint64_t, CachedText> texts_;           // key: the text's owner
  std::unordered_map<int, TTF_Font*> fontsBySize_;                // key: pixel size, bold
  std::vector<SliceCanvas> sliceCanvases_;
  bool noSliceCanvas_ = false;  // the renderer cannot draw on textures: pieces are turned
  std::vector<Rect> clips_;
  SDL_Rect clip_{};  // the clip in output pixels, when clips_ is not empty
  bool clippedOut_ = false;
  bool fontFailed_ = false;
  bool standIns_ = false;
  bool firstFrameStandIns_ = true;
  bool textsSettling_ = false;
  std::uint64_t frame_ = 0;
  RenderStats stats_;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> evictOrder_;  // last used, key
  std::unique_ptr<RasterCache> cache_;     // large rasters kept between runs; may be null
  std::unique_ptr<RasterMaker> maker_;     // pictures made ahead; made with the first order
  std::unique_ptr<Banding> banding_;       // an order the game's thread is making in bands
  std::deque<RasterOrder> standInsAhead_;  // for screens that may open soon; made first
  std::vector<MadeRaster> madeScratch_;
  PreparedPictures prepared_;
};

}  // namespace engine::internal

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/FontLocator.h"
#include "platform/render/Rect.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"

namespace engine {

class Sprite;
namespace internal {
class SdlCore;
}

// A rectangle placed on the screen: centre and size in reference pixels, turned
// counter-clockwise by `angle` degrees about its centre, mirrored in its own x or y first.
struct DrawQuad {
  Vec2 center{};
  Vec2 size{};
  float angle = 0.0f;
  bool flipX = false;
  bool flipY = false;
};

// Nine-slice borders of a sprite, in sprite pixels from each edge.
struct SliceBorders {
  float left = 0.0f;
  float bottom = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  constexpr bool IsZero() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
  constexpr bool operator==(const SliceBorders&) const = default;
};

enum class TextAlign {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// One text to draw. The renderer keeps the rendered picture under `owner` (the text
// component's handle) and renders it again only when the text, the style or the drawn size
// changes.
struct TextDraw {
  std::uint64_t owner = 0;
  std::string_view text;
  float fontSize = 36.0f;  // reference pixels, before the transform's scale
  float wrapWidth = 0.0f;  // reference pixels, before the scale; 0: no wrapping
  bool bold = false;
  TextAlign align = TextAlign::MiddleCenter;
  DrawQuad box;             // the text's rectangle as drawn (scaled and turned)
  float glyphScale = 1.0f;  // the transform's scale applied to the glyphs
  Color color = Color::Black();
  bool caret = false;  // a text cursor after the last character
};

// How far the pictures asked for ahead of need have got: `made` of the `ordered` since the
// queue was last empty (both stay at their totals once everything is made, until the next
// order starts a new count).
struct PreparedPictures {
  std::size_t ordered = 0;
  std::size_t made = 0;
  std::size_t Left() const { return ordered - made; }
  bool Done() const { return made == ordered; }
};

// What a renderer has done, for tests and benchmarks.
struct RenderStats {
  std::uint64_t framesDrawn = 0;
  std::uint64_t spriteRasters = 0;   // SVG rasterisations (cache misses)
  std::uint64_t rastersRead = 0;     // misses answered from the raster cache on disk instead
  std::uint64_t rastersEvicted = 0;  // released early to keep the pictures under budget
  std::uint64_t standIns = 0;        // rasters made at half size to be drawn at once
  std::uint64_t textRenders = 0;     // text pictures rendered (cache misses)
  std::uint64_t drawCalls = 0;       // in the last frame
  std::size_t cachedTextures = 0;
  std::uint64_t cachedTextureBytes = 0;  // their pixels (4 bytes each), after the last frame
  // Wall-clock time spent on those rasterisations and text renders, for the benchmarks'
  // start-up figures; nothing in the game reads it.
  double spriteRasterSeconds = 0.0;
  double rasterReadSeconds = 0.0;
  double textRenderSeconds = 0.0;
};

// Draws the 2D scene on an output: the window (WindowRenderer) or an off-screen surface
// (HeadlessRenderer). Both draw through the same SDL renderer code; the backends differ in
// where the pixels go. Coordinates are reference pixels (origin bottom-left, y up); the
// renderer maps them onto its output through the letterbox (ScreenMapping).
//
// Pictures are made when first drawn, or ahead of that (PrepareDraw; the RenderSystem's first
// frame makes all of its pictures so, side by side): a sprite is rasterised for a size (a
// whole number of pixels exactly, so a picture at its layout size is copied pixel for
// pixel; a size in between, as an animated scale passes through, is drawn from a raster
// the sprite already has within a factor of two above or a tenth below, else from a new
// one rounded up to steps of at most 1/16, so an animation makes a handful of rasters),
// text when it first shows or changes. A fully opaque raster drawn at full alpha is copied
// without blending. Pictures not drawn for 600 frames are released, and so are the least
// recently drawn ones whenever all of them pass kPictureBudgetBytes. Once warm, a frame
// that draws the same things allocates nothing.
class Renderer {
 public:
  // The pictures kept at once, in bytes of pixels (4 per pixel): past it, those not drawn
  // in the last frame are released, least recently drawn first. The trade screen's own
  // pictures come to about 25 MB (a full-screen backdrop alone is 8 MB), so one screen and
  // most of the one before it fit.
  static constexpr std::uint64_t kPictureBudgetBytes = 40ull << 20;

  virtual ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The output in pixels and how the reference screen sits on it.
  virtual int OutputWidth() const = 0;
  virtual int OutputHeight() const = 0;
  const ScreenMapping& Mapping() const { return mapping_; }

  // A frame: clears the reference area to `background` and the letterbox bars to `bars`.
  void BeginFrame(Color background, Color bars);
  // A sprite stretched over the quad, tinted; a null sprite draws a plain tinted quad.
  void Draw(const Sprite* sprite, const DrawQuad& quad, Color tint);
  // A nine-sliced sprite: the corners keep their shape, the edges and the centre stretch.
  // `borderScale` is the size in reference pixels of one sprite pixel of border (per axis).
  // Turned or mirrored, it is put together on a canvas of its size first and drawn as one
  // picture, so that no seam shows between the pieces.
  void DrawSliced(const Sprite& sprite, const DrawQuad& quad, SliceBorders borders,
                  Vec2 borderScale, Color tint);
  void DrawText(const TextDraw& text);
  // Clipping to axis-aligned reference rectangles; nested clips intersect.
  void PushClip(const Rect& reference);
  void PopClip();
  void EndFrame();

  const RenderStats& Stats() const;

  // Probes, for a caller that draws a frame only when it would show something new
  // (RenderSystem::SetDrawOnlyChanges): between BeginProbe and EndProbe the frame's calls,
  // BeginFrame to EndFrame, draw and present nothing and make no picture; EndProbe gives
  // what they came to, and two frames with the same signature show the same things at the
  // same places. What the renderer changes by itself is not in it: PicturesMade counts the
  // pictures it has made or read back (a stand-in's full picture put in its place, a
  // picture made ahead), and SettlingAfterLastFrame says that the last frame drawn needs
  // frames after it (a text whose size has just settled is rendered again).
  void BeginProbe();
  std::uint64_t EndProbe();
  std::uint64_t PicturesMade() const;
  bool SettlingAfterLastFrame() const;

  // Pictures made ahead of need, so that the frame that first draws them does not wait.
  // PrepareDraw and PrepareSliced queue the raster that Draw and DrawSliced, given the same
  // sprite and quad (and borders) on this output, would use; one already made or queued is
  // not queued again, and a picture is never made twice for one order. MakePrepared works
  // the queue on the calling thread for about `budgetSeconds` (at least one raster, or one
  // band of rows of a large one, per call when the budget is above 0: a large picture is
  // made a band at a time over several calls, in at most twelve), and takes what helper
  // threads made meanwhile (where the platform has threads they start on an order at
  // once); it returns how many are left. FinishPrepared makes everything queued before it
  // returns. A picture drawn while still queued is made (or waited for) then, as it would
  // be without the queue. A prepared raster is the very raster a draw would have made,
  // counts as drawn in the frame after it is made, and is released by the same rules as
  // any other (so prepare at most what kPictureBudgetBytes holds at once).
  // `soon`, for a screen the player may open any moment: where stand-ins are allowed, a
  // large picture's stand-in is made first, ahead of every other prepared picture, and a
  // small picture goes to the head of the queue, so that the screen can show at once long
  // before its full pictures are made (they follow in their turn).
  // Game thread only, between frames.
  void PrepareDraw(const SpriteHandle& sprite, const DrawQuad& quad, bool soon = false);
  void PrepareSliced(const SpriteHandle& sprite, const DrawQuad& quad, SliceBorders borders,
                     Vec2 borderScale, bool soon = false);
  std::size_t MakePrepared(double budgetSeconds);
  void FinishPrepared();
  PreparedPictures Prepared() const;

  // Stand-ins (off unless allowed here): a large picture that a frame needs at once (the
  // pictures of the first frame, a screen opened before its pictures were made ahead) and
  // that the raster cache does not hold is first made at half the width, a quarter of the
  // work, and drawn stretched; its full raster is put at the head of the prepared queue
  // (made by the helper threads, or by MakePrepared in the next frames) and takes the
  // stand-in's place when made. While stand-ins are not allowed, a frame waits for the full
  // raster of any stand-in it draws: a frame drawn then is sharp (as a screenshot must be).
  void SetStandIns(bool allowed);
  bool StandIns() const;
  // Whether the first frame drawn may show stand-ins too (yes unless told): told not to, it
  // makes its pictures whole, and stand-ins serve only the frames after it. Where no helper
  // thread makes the full pictures beside the game's (one core), they would come a band at
  // a time between the frames' draws, each frame paying for its draw again, and come whole
  // far later than a first frame that made them at once.
  void SetFirstFrameStandIns(bool allowed);

  // Large rasters (those that take milliseconds to make) are kept as files in `folder` and
  // read back by later runs instead of being made again; the folder is made if missing and
  // kept under a size limit. Empty (the default): nothing is kept.
  // The cache also leaves a margin of free space on its disk for the player's store.
  void SetRasterCacheFolder(const std::string& folder);
  // Removes the rasters kept in `folder`, to give their room back to the store when a
  // save finds the disk full. Any thread; a cache in use there only finds fewer files.
  static void DropRasterCache(const std::string& folder);

 protected:
  Renderer();
  // The backend hands over its SDL renderer (an SDL_Renderer*, kept opaque here) and the
  // font files to draw text with; a software renderer's backend also the surface it draws
  // on (an SDL_Surface*), which lets turned pictures be drawn straight onto it.
  void AttachSdlRenderer(void* sdlRenderer, FontFiles fonts, void* softwareScreen = nullptr);
  // Releases every texture before the backend destroys its SDL renderer.
  void DetachSdlRenderer();
  virtual void Present() = 0;
  internal::SdlCore* Core() const { return core_.get(); }

 private:
  void Mix(const void* bytes, std::size_t size);
  void Mix(float v) { Mix(&v, sizeof v); }
  void Mix(Vec2 v) {
    Mix(v.x);
    Mix(v.y);
  }
  void Mix(Color c) {
    Mix(c.r);
    Mix(c.g);
    Mix(c.b);
    Mix(c.a);
  }
  void Mix(const DrawQuad& q);

  std::unique_ptr<internal::SdlCore> core_;
  ScreenMapping mapping_;
  bool probing_ = false;
  std::uint64_t signature_ = 0;
};

}  // namespace engine

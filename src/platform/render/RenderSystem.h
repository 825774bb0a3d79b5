#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"
#include "platform/scene/FrameSystem.h"

namespace engine {

class Canvas;
class GameObject;
class Scene;
class SpriteRenderer;

// Draws the scene at the end of every frame (the Render phase): first the world through the
// main camera (sprite renderers by SortingOrder, equal orders in hierarchy order), then
// the canvases by SortOrder, each parent before its children, clipped by RectMasks. Only
// active objects and enabled graphics draw.
//
// A scene facility that owns its renderer: scene.Emplace<RenderSystem>(scene, renderer).
// Without a renderer it draws nothing. Before each frame it tells the scene's Screen the
// renderer's output size, so the UI and the camera follow a resized window; made with a
// renderer, it also points the world's touches through the main camera.
class RenderSystem final : public FrameSystem {
 public:
  static constexpr FramePhase kPhase = FramePhase::Render;

  explicit RenderSystem(Scene& scene);
  RenderSystem(Scene& scene, std::unique_ptr<Renderer> renderer);
  ~RenderSystem() override;

  Renderer* GetRenderer() const { return renderer_.get(); }

  // The colour behind everything, and of the letterbox bars on a wider screen.
  Color Background = Color::Hex(0xfdf1e6);
  Color Letterbox = Color::Hex(0x2e2433);
  // The bars' colour in the last frame: the topmost active canvas's edge colour, or
  // Letterbox (see Canvas::EdgeColor).
  Color BarsColor() const { return bars_; }

  void Step(Scene& scene, float dt) override;
  // Draws a frame now (a screenshot between frames).
  void DrawFrame();
  // The same with every picture at its full size, whatever the renderer's stand-ins (see
  // Renderer::SetStandIns): what a screenshot shows.
  void DrawSharpFrame();

  // Whether Step draws (the default). Headless scripted play turns it off and draws only
  // when a screenshot asks: a frame that is not drawn still tells the Screen the output
  // size and lays the UI out exactly as drawing would, so nothing the game does depends on
  // whether a frame was drawn.
  bool DrawsEveryFrame() const { return drawEveryFrame_; }
  void SetDrawEveryFrame(bool draw) { drawEveryFrame_ = draw; }

  // Drawing only what changed (off unless asked; the window asks): Step then draws and
  // presents a frame only when it would show something the last drawn frame did not: an
  // object drawn elsewhere, in another colour or with another text, a picture the renderer
  // has put in place since (see Renderer::BeginProbe), the output resized. A frame that
  // would look the same is laid out as a drawn one and not drawn. RedrawNextFrame draws the
  // next one whatever it shows (the window system lost the window's picture);
  // DrewLastStep says whether the last Step drew.
  void SetDrawOnlyChanges(bool onlyChanges) { onlyChanges_ = onlyChanges; }
  void RedrawNextFrame() { redraw_ = true; }
  bool DrewLastStep() const { return drewLastStep_; }

  // Pictures made ahead of need (see Renderer::PrepareDraw). Prepare queues the pictures of
  // `root` and everything under it, active or not (enabled images and sprite renderers;
  // texts are not pictures), at the sizes a frame drawn now would draw them: the UI is
  // laid out for it first, as a frame lays it out. Returns how many pictures it queued
  // (those made or queued already are not counted again). `soon`: the screen may be opened
  // any moment, and what it needs to show at all is made first (see Renderer::PrepareDraw).
  // Every Step then works the queue for up to PrepareBudgetSeconds once it has drawn (not at
  // all after a frame that made pictures of its own, as a screen's first frame does, nor
  // after one that made texts, but not twice in a row for texts alone);
  // PreparedProgress tells how far it has got (for a loading bar) and FinishPrepared makes
  // the rest at once. The first frame drawn makes all its own pictures this way before
  // drawing any.
  std::size_t Prepare(GameObject* root, bool soon = false);
  double PrepareBudgetSeconds = 0.004;
  PreparedPictures PreparedProgress() const;
  void FinishPrepared();

 private:
  struct WorldItem {
    SpriteRenderer* sprite;
    int order;
    int index;
  };
  void CollectWorld(GameObject* object);
  void DrawWorld();
  void DrawUi(GameObject* object, const GameObject* canvasRoot);
  // The frame's calls to the renderer, from BeginFrame to EndFrame.
  void DrawCalls();
  // Whether the frame would show what the last drawn frame showed (lays the UI out); when
  // not, the frame is taken to be drawn next.
  bool SameAsLastDrawn();
  // What a frame does besides drawing: the output size and the UI's layout, in the order
  // DrawUi visits it.
  void PrepareFrame();
  void LayOutUi(GameObject* object, const GameObject* canvasRoot);
  void PrepareWorld(GameObject* object, bool inactiveToo);
  // `canvasRoot` null: everything under `object`, nested canvases too.
  void PrepareUi(GameObject* object, const GameObject* canvasRoot, bool inactiveToo);

  Scene* scene_;
  std::unique_ptr<Renderer> renderer_;
  std::vector<WorldItem> world_;   // reused every frame
  std::vector<Canvas*> canvases_;  // reused every frame
  int hierarchyIndex_ = 0;
  bool drawEveryFrame_ = true;
  bool preparingSoon_ = false;    // what Prepare passes on to the renderer
  bool skippedForTexts_ = false;  // the last Step made no pictures ahead, for its texts
  bool onlyChanges_ = false;
  bool redraw_ = true;
  bool drewLastStep_ = false;
  std::uint64_t drawnSignature_ = 0;  // of the last frame drawn
  std::uint64_t drawnPictures_ = 0;   // the renderer's PicturesMade just after it
  Color bars_ = Letterbox;
};

}  // namespace engine

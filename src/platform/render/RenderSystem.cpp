#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldPointer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace engine {

namespace {

float Length(Vec2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

// A rectangle whose sides are the screen vectors `ax` (its width) and `ay` (its height)
// about `center`, as a quad: turned by the direction of `ax`, mirrored when the two sides
// are in the wrong order (a negative scale).
DrawQuad QuadFromAxes(Vec2 center, Vec2 ax, Vec2 ay) {
  DrawQuad q;
  q.center = center;
  q.size = {Length(ax), Length(ay)};
  q.angle = q.size.x > 0.0f ? std::atan2(ax.y, ax.x) * kRadToDeg : 0.0f;
  q.flipY = ax.x * ay.y - ax.y * ay.x < 0.0f;
  return q;
}

// Where a UI object's rectangle lies on the reference screen: its centre and the screen
// vectors of its local x and y units.
struct UiPlacement {
  Rect r;
  Vec2 center, ux, uy;
  DrawQuad Box() const { return QuadFromAxes(center, ux * r.Width(), uy * r.Height()); }
};

UiPlacement PlacementOf(const GameObject& o, const RectTransform& rt) {
  const Affine m = o.WorldMatrix();
  const Rect r = rt.LocalRect();
  return {r, m.Apply({r.Center().x, r.Center().y, 0.0f}).XY(), m.cx.XY(), m.cy.XY()};
}

// The quad a world sprite covers on the reference screen.
DrawQuad SpriteQuad(const SpriteRenderer& s, const Camera& camera) {
  const Affine m = s.Object()->WorldMatrix();
  const Vec2 size = s.Size();
  const float ppu = camera.PixelsPerUnit();
  return QuadFromAxes(camera.WorldToScreen(m.t), m.cx.XY() * (size.x * ppu),
                      m.cy.XY() * (size.y * ppu));
}

// The quad a plain image covers: its rectangle, narrowed to the sprite's aspect when it
// keeps it.
DrawQuad ImageQuad(const Image& image, const UiPlacement& p) {
  const Sprite* sprite = image.GetSprite().get();
  Vec2 size = p.r.Size();
  if (sprite && image.PreserveAspect() && size.x > 0.0f && size.y > 0.0f) {
    const float aspect = sprite->Size().x / sprite->Size().y;
    if (size.x / size.y > aspect) {
      size.x = size.y * aspect;
    } else {
      size.y = size.x / aspect;
    }
  }
  return QuadFromAxes(p.center, p.ux * size.x, p.uy * size.y);
}

// The size in reference pixels of one sprite pixel of a sliced image's border, per axis.
Vec2 SliceBorderScale(const Image& image, const UiPlacement& p) {
  const float k = 1.0f / image.PixelsPerUnitMultiplier();
  return {Length(p.ux) * k, Length(p.uy) * k};
}

}  // namespace

RenderSystem::RenderSystem(Scene& scene) : scene_(&scene) {}

RenderSystem::RenderSystem(Scene& scene, std::unique_ptr<Renderer> renderer)
    : scene_(&scene), renderer_(std::move(renderer)) {
  world_.reserve(256);
  canvases_.reserve(16);
  UseMainCameraForWorldHits(scene);
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::Step(Scene&, float) {
  const RenderStats before = renderer_ ? renderer_->Stats() : RenderStats{};
  drewLastStep_ = false;
  if (drawEveryFrame_ && onlyChanges_ && renderer_) {
    if (!SameAsLastDrawn()) {
      DrawFrame();
      drawnPictures_ = renderer_->PicturesMade();
      drewLastStep_ = true;
    }
  } else if (drawEveryFrame_) {
    DrawFrame();
    drewLastStep_ = renderer_ != nullptr;
  } else {
    PrepareFrame();
  }
  if (!renderer_) return;
  // The pictures ahead come after the frame is drawn. A frame that made pictures of its own
  // (a screen's first; stand-ins and rasters read from the cache too) has paid enough and
  // only takes what the helpers made; so does one that made texts, but not twice in a row
  // for texts alone, so that a text changing every frame cannot hold the queue up.
  const RenderStats& after = renderer_->Stats();
  const bool pictures =
      after.spriteRasters + after.rastersRead != before.spriteRasters + before.rastersRead;
  const bool texts = after.textRenders != before.textRenders;
  const bool skip = pictures || (texts && !skippedForTexts_);
  skippedForTexts_ = skip && !pictures;
  renderer_->MakePrepared(skip ? 0.0 : PrepareBudgetSeconds);
}

void RenderSystem::PrepareFrame() {
  if (!renderer_) return;
  scene_->Get<Screen>().SetOutputSize(renderer_->OutputWidth(), renderer_->OutputHeight());
  Canvas::CollectInDrawOrder(*scene_, canvases_);
  for (Canvas* canvas : canvases_)
    LayOutUi(canvas->Object(), canvas->Object());
}

void RenderSystem::LayOutUi(GameObject* o, const GameObject* canvasRoot) {
  if (o->IsDestroyed() || !o->ActiveInHierarchy()) return;
  if (o != canvasRoot && o->GetComponent<Canvas>()) return;  // laid out on its own
  RefreshUiObject(o);
  for (GameObject* child : o->Children())
    LayOutUi(child, canvasRoot);
}

void RenderSystem::DrawFrame() {
  if (!renderer_) return;
  scene_->Get<Screen>().SetOutputSize(renderer_->OutputWidth(), renderer_->OutputHeight());
  Canvas::CollectInDrawOrder(*scene_, canvases_);
  if (renderer_->Stats().framesDrawn == 0) {
    // The first frame draws every picture it shows for the first time: they are all made
    // at once, beside the helper threads where there are any, before any is drawn.
    for (GameObject* root : scene_->Roots())
      PrepareWorld(root, false);
    for (Canvas* canvas : canvases_)
      PrepareUi(canvas->Object(), canvas->Object(), false);
    renderer_->FinishPrepared();
  }
  DrawCalls();
}

void RenderSystem::DrawCalls() {
  bars_ = Letterbox;
  for (const Canvas* canvas : canvases_) {
    if (canvas->EdgeColor()) bars_ = *canvas->EdgeColor();
  }
  renderer_->BeginFrame(Background, bars_);
  DrawWorld();
  for (Canvas* canvas : canvases_)
    DrawUi(canvas->Object(), canvas->Object());
  renderer_->EndFrame();
}

bool RenderSystem::SameAsLastDrawn() {
  scene_->Get<Screen>().SetOutputSize(renderer_->OutputWidth(), renderer_->OutputHeight());
  Canvas::CollectInDrawOrder(*scene_, canvases_);
  renderer_->BeginProbe();
  DrawCalls();
  const std::uint64_t signature = renderer_->EndProbe();
  const bool same = !redraw_ && renderer_->Stats().framesDrawn > 0 &&
                    !renderer_->SettlingAfterLastFrame() && signature == drawnSignature_ &&
                    renderer_->PicturesMade() == drawnPictures_;
  if (same) return true;
  // Drawn now: what it shows is what the next frame compares with.
  drawnSignature_ = signature;
  redraw_ = false;
  return false;
}

void RenderSystem::DrawSharpFrame() {
  if (!renderer_) return;
  const bool standIns = renderer_->StandIns();
  renderer_->SetStandIns(false);
  DrawFrame();
  renderer_->SetStandIns(standIns);
}

std::size_t RenderSystem::Prepare(GameObject* root, bool soon) {
  if (!renderer_ || !root || root->IsDestroyed()) return 0;
  const std::size_t before = renderer_->Prepared().Left();
  scene_->Get<Screen>().SetOutputSize(renderer_->OutputWidth(), renderer_->OutputHeight());
  // The objects above lay out first, outermost down, as a drawn frame would have them.
  std::vector<GameObject*> above;
  for (GameObject* p = root->Parent(); p; p = p->Parent())
    above.push_back(p);
  for (auto it = above.rbegin(); it != above.rend(); ++it)
    RefreshUiObject(*it);
  preparingSoon_ = soon;
  PrepareWorld(root, true);
  PrepareUi(root, nullptr, true);
  preparingSoon_ = false;
  const std::size_t after = renderer_->Prepared().Left();
  return after > before ? after - before : 0;
}

void RenderSystem::FinishPrepared() {
  if (renderer_) renderer_->FinishPrepared();
}

PreparedPictures RenderSystem::PreparedProgress() const {
  return renderer_ ? renderer_->Prepared() : PreparedPictures{};
}

void RenderSystem::PrepareWorld(GameObject* o, bool inactiveToo) {
  if (o->IsDestroyed()) return;
  if (!inactiveToo && !o->ActiveInHierarchy()) return;
  if (o->GetComponent<Canvas>()) return;  // UI from here down
  const Camera& camera = scene_->Get<Camera>();
  for (const auto& c : o->Components()) {
    auto* s = ComponentAs<SpriteRenderer>(c.get());
    if (!s || s->IsDestroyed() || !s->Enabled() || !s->GetSprite()) continue;
    renderer_->PrepareDraw(s->GetSprite(), SpriteQuad(*s, camera), preparingSoon_);
  }
  for (GameObject* child : o->Children())
    PrepareWorld(child, inactiveToo);
}

void RenderSystem::PrepareUi(GameObject* o, const GameObject* canvasRoot, bool inactiveToo) {
  if (o->IsDestroyed()) return;
  if (!inactiveToo && !o->ActiveInHierarchy()) return;
  // A canvas inside another is drawn on its own, and prepared so when the walk is a frame's.
  if (canvasRoot && o != canvasRoot && o->GetComponent<Canvas>()) return;
  RefreshUiObject(o);
  if (const RectTransform* rt = o->GetComponent<RectTransform>()) {
    const UiPlacement p = PlacementOf(*o, *rt);
    for (const auto& c : o->Components()) {
      const auto* image = ComponentAs<Image>(c.get());
      if (!image || image->IsDestroyed() || !image->Enabled() || !image->GetSprite()) continue;
      if (image->IsSliced()) {
        renderer_->PrepareSliced(image->GetSprite(), p.Box(), image->GetSliceBorders(),
                                 SliceBorderScale(*image, p), preparingSoon_);
      } else {
        renderer_->PrepareDraw(image->GetSprite(), ImageQuad(*image, p), preparingSoon_);
      }
    }
  }
  for (GameObject* child : o->Children())
    PrepareUi(child, canvasRoot, inactiveToo);
}

void RenderSystem::CollectWorld(GameObject* o) {
  if (o->IsDestroyed() || !o->ActiveInHierarchy()) return;
  // Everything under a canvas is UI, drawn in the UI pass.
  if (o->GetComponent<Canvas>()) return;
  for (const auto& c : o->Components()) {
    auto* s = ComponentAs<SpriteRenderer>(c.get());
    if (s && !s->IsDestroyed() && s->Enabled())
      world_.push_back({s, s->SortingOrder(), hierarchyIndex_++});
  }
  for (GameObject* child : o->Children())
    CollectWorld(child);
}

void RenderSystem::DrawWorld() {
  world_.clear();
  hierarchyIndex_ = 0;
  for (GameObject* root : scene_->Roots())
    CollectWorld(root);
  std::sort(world_.begin(), world_.end(), [](const WorldItem& a, const WorldItem& b) {
    return a.order != b.order ? a.order < b.order : a.index < b.index;
  });
  const Camera& camera = scene_->Get<Camera>();
  for (const WorldItem& item : world_) {
    const SpriteRenderer* s = item.sprite;
    renderer_->Draw(s->GetSprite().get(), SpriteQuad(*s, camera), s->GetColor());
  }
}

void RenderSystem::DrawUi(GameObject* o, const GameObject* canvasRoot) {
  if (o->IsDestroyed() || !o->ActiveInHierarchy()) return;
  if (o != canvasRoot && o->GetComponent<Canvas>()) return;  // drawn on its own
  RefreshUiObject(o);
  const RectTransform* rt = o->GetComponent<RectTransform>();
  const bool masks = rt && o->GetComponent<RectMask>();
  if (masks) renderer_->PushClip(rt->ScreenRect());

  if (rt) {
    const UiPlacement p = PlacementOf(*o, *rt);
    const Rect& r = p.r;
    for (const auto& c : o->Components()) {
      if (c->IsDestroyed()) continue;
      if (const auto* image = ComponentAs<Image>(c.get())) {
        if (!image->Enabled()) continue;
        const Sprite* sprite = image->GetSprite().get();
        if (image->IsSliced()) {
          renderer_->DrawSliced(*sprite, p.Box(), image->GetSliceBorders(),
                                SliceBorderScale(*image, p), image->DrawColor());
          continue;
        }
        renderer_->Draw(sprite, ImageQuad(*image, p), image->DrawColor());
      } else if (const auto* text = ComponentAs<Text>(c.get())) {
        if (!text->Enabled()) continue;
        TextDraw td;
        td.owner = text->Handle();
        td.text = text->GetText();
        td.fontSize = text->FontSize();
        td.wrapWidth = text->Wrap() ? r.Width() : 0.0f;
        td.bold = text->Bold();
        td.align = text->Alignment();
        td.box = p.Box();
        td.glyphScale = Length(p.uy);
        td.color = text->DrawColor();
        td.caret = text->CaretVisible();
        renderer_->DrawText(td);
      }
    }
  }
  for (GameObject* child : o->Children())
    DrawUi(child, canvasRoot);
  if (masks) renderer_->PopClip();
}

}  // namespace engine

#include "game/fx/TutorialHint.h"

#include <algorithm>
#include <cmath>

#include "game/flow/ViewManager.h"
#include "game/trade/TableLayout.h"
#include "platform/input/PointerDevice.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenHitCenter.h"

namespace toyswap {
namespace {

float Clamp01(float x) {
  return std::clamp(x, 0.0f, 1.0f);
}
// 0 to 1 over [from, to] of t, eased in and out.
float Ease(float t, float from, float to) {
  const float x = Clamp01((t - from) / (to - from));
  return x * x * (3.0f - 2.0f * x);
}
engine::Vec2 Lerp(engine::Vec2 a, engine::Vec2 b, float k) {
  return {a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k};
}

}  // namespace

void TutorialHint::ShowDrag() {
  step_ = Step::Drag;
  taught_ = true;
  t_ = 0.0f;
  Object()->SetActive(true);
  Drag(0.0f);
}

void TutorialHint::AfterFirstDrop() {
  if (!taught_) {
    Hide();
    return;
  }
  taught_ = false;
  step_ = Step::Trade;
  t_ = 0.0f;
  Object()->SetActive(true);
  Tap(0.0f);
}

void TutorialHint::Hide() {
  step_ = Step::None;
  Object()->SetActive(false);
}

void TutorialHint::OnDeactivated() {
  // Leaving the table (or the finger hidden some other way) ends the hint; the drag
  // lesson is not shown again.
  step_ = Step::None;
}

void TutorialHint::OnFrame(float dt) {
  if (step_ == Step::None) return;
  // The first touch anywhere ends the hint (the input ran before this frame's walk).
  if (GetScene().Get<engine::Pointer>().WentDownThisFrame()) {
    Hide();
    return;
  }
  t_ += dt;
  if (step_ == Step::Drag) Drag(std::fmod(t_, kDragRound));
  if (step_ == Step::Trade) Tap(std::fmod(t_, kTapRound));
}

void TutorialHint::Place(engine::Vec2 tip, float press, float handAlpha, float ghostAlpha) {
  engine::GameObject* self = Object();
  self->SetPosition({tip.x, tip.y, 0.0f});
  if (engine::Image* hand = Hand.Get()) {
    hand->SetColor({1, 1, 1, handAlpha});
    const float s = 1.0f - 0.15f * press;
    hand->Object()->SetLocalScale({s, s, 1.0f});
  }
  if (engine::Image* ghost = Ghost.Get())
    ghost->SetColor({1, 1, 1, ghost->GetSprite() ? ghostAlpha : 0.0f});
}

// From the shelf's first button to the middle of the player's room on the table: the
// finger comes, presses, carries the ghost over, lets go, and fades.
void TutorialHint::Drag(float t) {
  const ViewManager* view = ViewManager::Instance();
  const engine::GameObject* shelf = view ? view->ScorllerContent.Get() : nullptr;
  const engine::GameObject* first = shelf ? shelf->Child(0) : nullptr;
  const engine::GameObject* table = view ? view->TradeTable.Get() : nullptr;
  const auto from = engine::ScreenHitCenter(first);
  if (!from || !table) {
    Place({-1000, -1000}, 0, 0, 0);  // nothing to show yet (the shelf still fills)
    return;
  }
  if (engine::Image* ghost = Ghost.Get(); ghost && first) {
    if (const auto* picture = first->FindChild("PictureHolder/DraggableImage"))
      if (const auto* image = picture->GetComponent<engine::Image>())
        ghost->SetSprite(image->GetSprite());
  }
  const engine::Vec3 room = table->TransformPoint(table_layout::kUserHolder);
  const engine::Vec2 to = GetScene().Get<engine::Camera>().WorldToScreen(room);
  const float press = Ease(t, 0.3f, 0.5f) - Ease(t, 1.5f, 1.7f);
  const float hand = Ease(t, 0.0f, 0.3f) * (1.0f - Ease(t, 1.8f, 2.2f));
  const float ghost = 0.75f * Ease(t, 0.35f, 0.5f) * (1.0f - Ease(t, 1.5f, 1.8f));
  Place(Lerp(*from, to, Ease(t, 0.5f, 1.5f)), press, hand, ghost);
}

// A tap on the trade button, round after round.
void TutorialHint::Tap(float t) {
  const ViewManager* view = ViewManager::Instance();
  const auto at = engine::ScreenHitCenter(view ? view->UserAccept.Get() : nullptr);
  if (!at) {
    Place({-1000, -1000}, 0, 0, 0);
    return;
  }
  const float press = Ease(t, 0.2f, 0.35f) - Ease(t, 0.45f, 0.6f);
  Place(*at, press, 1.0f, 0.0f);
}

}  // namespace toyswap

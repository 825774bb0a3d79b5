#include "game/shelf/DraggableButton.h"

#include <algorithm>
#include <cmath>

#include "game/flow/ViewManager.h"
#include "game/shelf/TradableBtn.h"
#include "game/trade/TableLayout.h"
#include "platform/input/EventSystem.h"
#include "platform/input/PointerDevice.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace toyswap {
namespace {
// Depths along the camera's view at which screen points are taken into the world: the
// lifted picture's and the drop test's (they leave x and y alone for the orthographic
// camera).
constexpr float kLiftDepth = 10.0f;
constexpr float kDropDepth = 9.14f;
}  // namespace

template <class Handler>
void DraggableButton::DoForParents(const engine::PointerEvent& e,
                                   void (Handler::*method)(const engine::PointerEvent&)) {
  engine::EventSystem::PassToAncestors<Handler>(this, e, method);
}

engine::GameObject* DraggableButton::Holder() const {
  engine::Image* image = _displayImage.Get();
  return image ? image->Object()->Parent() : nullptr;
}

bool DraggableButton::Owned() const {
  const TradableBtn* button = TB.Get();
  return button && button->CanUse();
}

void DraggableButton::OnBeginDrag(const engine::PointerEvent& e) {
  routeToParent = routeToParent || std::fabs(e.delta.x) > std::fabs(e.delta.y);
  if (routeToParent) {
    DoForParents(e, &engine::IBeginDragHandler::OnBeginDrag);
    return;
  }
  if (!Owned()) return;
  engine::GameObject* holder = Holder();
  if (!holder || holder->Parent() == liftLayer_.Get()) return;
  _parent = holder->Parent();
  // Carried on the canvas itself, the picture leaves the shelf's clipping and draws over
  // everything else on the shelf.
  engine::Canvas* canvas = Object()->GetComponentInParent<engine::Canvas>();
  if (!canvas) return;
  homeIndex_ = holder->SiblingIndex();
  homeScale_ = holder->LocalScale();
  liftedScale_ = holder->LossyScale().x;
  dragAt_ = e.position;
  liftLayer_ = canvas->Object();
  holder->SetParent(canvas->Object(), true);
}

void DraggableButton::OnDrag(const engine::PointerEvent& e) {
  if (routeToParent) {
    DoForParents(e, &engine::IDragHandler::OnDrag);
    return;
  }
  if (!Owned()) return;
  engine::GameObject* holder = Holder();
  if (!holder) return;
  const engine::Vec2 p = e.position;
  dragAt_ = p;
  FollowTable();
  const engine::Vec3 w = GetScene().Get<engine::Camera>().ScreenToWorld({p.x, p.y, kLiftDepth});
  if (w.y < MaximumHeight) {
    holder->SetPosition({p.x, p.y, kLiftDepth});
    LastGoodHeight = p.y;
  } else {
    holder->SetPosition({p.x, LastGoodHeight, kLiftDepth});
  }
}

void DraggableButton::OnEndDrag(const engine::PointerEvent& e) {
  // A drag that began as a scroll stays a scroll, wherever it ends.
  if (!routeToParent) DropObject();
  if (routeToParent) {
    DoForParents(e, &engine::IEndDragHandler::OnEndDrag);
  } else {
    CustomDisable();
  }
  routeToParent = false;
}

void DraggableButton::FollowTable() {
  // The line between the table's halves, wherever the table stands on this screen.
  const ViewManager* view = ViewManager::Instance();
  if (const engine::GameObject* table = view ? view->TradeTable.Get() : nullptr)
    MaximumHeight = table_layout::WorldY(*table, table_layout::kSplitY);
}

std::optional<engine::RaycastHit2D> DraggableButton::DropTestAt(engine::Vec2 p) {
  engine::Scene& scene = GetScene();
  const engine::Vec3 w = scene.Get<engine::Camera>().ScreenToWorld({p.x, p.y, kDropDepth});
  auto hit = scene.Get<engine::Physics2D>().Raycast({w.x, w.y}, {0.0f, 0.0f});
  if (!hit || !hit->collider) return std::nullopt;
  return hit;
}

engine::GameObject* DraggableButton::DropObject() {
  if (!Owned()) return nullptr;
  FollowTable();
  const auto hit = DropTestAt(GetScene().Get<engine::Pointer>().Position());
  if (!hit) return nullptr;
  engine::GameObject* table = hit->collider->Object();
  const engine::Ref<engine::GameObject> tableRef(table);
  if (TradableBtn* button = TB.Get()) button->DropIt(hit->point, MaximumHeight);
  return tableRef.Get();
}

void DraggableButton::CustomDisable() {
  engine::GameObject* home = _parent.Get();
  engine::GameObject* holder = Holder();
  if (!home || !holder) return;
  if (holder->Parent() != home) {
    holder->SetParent(home, false);
    holder->SetSiblingIndex(homeIndex_);
    holder->SetLocalScale(homeScale_);
  }
  holder->SetLocalPosition({0.0f, 0.0f, 0.0f});
}

void DraggableButton::OnFrame(float dt) {
  engine::GameObject* holder = Holder();
  engine::GameObject* layer = liftLayer_.Get();
  if (!holder || !layer || holder->Parent() != layer || routeToParent) return;
  // Over the table (where a release drops), the size the table toy will have there: its
  // width on the table, in the screen's pixels, over the lifted picture's own width.
  float target = liftedScale_;
  const ViewManager* view = ViewManager::Instance();
  const engine::GameObject* table = view ? view->TradeTable.Get() : nullptr;
  const engine::Image* image = _displayImage.Get();
  if (table && image) {
    // This drag's finger, whatever other fingers do.
    const bool overTable = DropTestAt(dragAt_).has_value();
    const float width = image->Object()->GetComponent<engine::RectTransform>()->Size().x;
    if (overTable && width > 0.0f) {
      const engine::Camera& camera = GetScene().Get<engine::Camera>();
      const float toy = table_layout::kToySize * table->LossyScale().x;
      const float pixels = camera.WorldToScreen({toy, 0, 0}).x - camera.WorldToScreen({}).x;
      target = pixels / width;
    }
  }
  const float now = holder->LossyScale().x;
  const float next = now + (target - now) * std::min(1.0f, dt * 14.0f);
  const float parent = layer->LossyScale().x;
  if (parent > 0.0f) holder->SetLocalScale({next / parent, next / parent, 1.0f});
}

void DraggableButton::OnDeactivated() {
  // A shelf hidden or rebuilt mid-drag takes its picture back with it.
  CustomDisable();
  routeToParent = false;
}

}  // namespace toyswap

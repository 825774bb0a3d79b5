/*
 * Finds the UI objects under a point. Collect() visits canvases from last drawn to first; Walk()
 * gathers one canvas's hits in inOrder_, parents first, and Collect() appends them reversed.
 * Registration with the event system lasts from constructor to destructor.
 */
#include "platform/ui/UiRaycaster.h"

#include "platform/input/EventSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace engine {

UiRaycaster::UiRaycaster(Scene& scene) : scene_(&scene), events_(&scene.Get<EventSystem>()) {
  events_->AddProvider(this);
}

UiRaycaster::~UiRaycaster() {
  events_->RemoveProvider(this);
}

void UiRaycaster::Collect(Vec2 point, std::vector<GameObject*>& hits) {
  Canvas::CollectInDrawOrder(*scene_, canvases_);
  for (std::size_t i = canvases_.size(); i-- > 0;) {
    inOrder_.clear();
    GameObject* root = canvases_[i]->Object();
    Walk(root, root, point);
    // With parent P and children A and B all hit, inOrder_ holds P, A, B and hits gains B, A, P.
    hits.insert(hits.end(), inOrder_.rbegin(), inOrder_.rend());
  }
}

void UiRaycaster::Walk(GameObject* o, const GameObject* canvasRoot, Vec2 point) {
  if (o->IsDestroyed() || !o->ActiveInHierarchy()) return;
  // A canvas inside this one is asked on its own, in its own sort order.
  if (o != canvasRoot && o->GetComponent<Canvas>()) return;
  // Must precede the mask and hit tests, which read this rectangle.
  RefreshUiObject(o);
  const RectTransform* rt = o->GetComponent<RectTransform>();
  if (rt && o->GetComponent<RectMask>() && !rt->ScreenRect().Contains(point)) return;
  if (rt) {
    for (const auto& c : o->Components()) {
      const auto* g = ComponentAs<Graphic>(c.get());
      if (!g || g->IsDestroyed() || !g->Enabled() || !g->RaycastTarget()) continue;
      if (rt->ContainsScreenPoint(point)) inOrder_.push_back(o);
      // The first eligible graphic settles it, so a walk lists an object at most once.
      break;
    }
  }
  for (GameObject* child : o->Children())
    Walk(child, canvasRoot, point);
}

}  // namespace engine

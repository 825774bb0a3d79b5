#pragma once

#include <vector>

#include "platform/input/PointerEvents.h"

namespace engine {

class Canvas;
class EventSystem;
class Scene;

// Puts the UI under the pointer: the event system's first provider. Hits are the objects
// of enabled raycast-target graphics (images by default; texts when switched on) whose
// rectangle holds the point, topmost first: canvases from the highest sort order down, and
// inside a canvas the last drawn first (children over parents, later siblings over
// earlier ones). A RectMask (a scroll view's viewport) hides what lies outside it from
// touches as it does from the eye. A graphic with its raycast target off lets the touch
// through to what lies under it, down to the world.
//
// A scene facility; a canvas makes it when it is created, and making it registers it with
// the scene's event system (made first if need be, so that it outlives the raycaster).
class UiRaycaster final : public PointerHitProvider {
 public:
  explicit UiRaycaster(Scene& scene);
  ~UiRaycaster() override;
  UiRaycaster(const UiRaycaster&) = delete;
  UiRaycaster& operator=(const UiRaycaster&) = delete;

  int Priority() const override { return kUiHitPriority; }
  void Collect(Vec2 screenPosition, std::vector<GameObject*>& hitsTopmostFirst) override;

 private:
  void Walk(GameObject* object, const GameObject* canvasRoot, Vec2 point);

  Scene* scene_;
  EventSystem* events_;
  std::vector<Canvas*> canvases_;     // reused between queries
  std::vector<GameObject*> inOrder_;  // one canvas's hits in drawing order
};

}  // namespace engine

#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Ref.h"

namespace engine {

class GameObject;

// Every pointer has a number of its own: 0 is the mouse, and each finger on a touch screen
// takes the lowest free number from 1 while it touches (so ten fingers at once fit, and a
// finger that lifts frees its number for the next).
using PointerId = int;
inline constexpr PointerId kMousePointer = 0;
inline constexpr int kMaxPointers = 16;

// What a pointer handler is told. Positions are in reference screen pixels (1080 x 1920,
// origin bottom-left, y up).
struct PointerEvent {
  Vec2 position;            // where the pointer is now
  Vec2 delta;               // movement since the previous pointer event (drag events carry it)
  Vec2 pressPosition;       // where it went down
  Ref<GameObject> pressed;  // the object that took the press, if any
  bool dragging = false;
  // Which pointer this is (the mouse, or one finger of several), and whether it is held.
  PointerId pointer = kMousePointer;
  bool held = false;
  // The world point under the pointer, for hits on world colliders.
  Vec3 worldPosition;
};

// Opt-in handler interfaces. A component implements the ones it wants; the event system
// finds them on the hit object (or, for drags and clicks, up its ancestors).
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEvent& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEvent& e) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEvent& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEvent& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEvent& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEvent& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEvent& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEvent& e) = 0;
};

// The priorities of the two usual providers: any UI raycaster is asked before the world.
inline constexpr int kUiHitPriority = 100;
inline constexpr int kWorldHitPriority = 0;

// A source of hits under a screen point: the UI raycaster (canvases, raycast-target
// images) and the world raycaster (2D colliders) are the two. The event system asks the
// providers in order of their Priority (higher first: UI before world; equal priorities in
// the order they were added) and takes the first hit; each provider lists its hits
// topmost first. A provider is owned by whoever registers it with the event system, and
// must be removed from it before it goes away.
class PointerHitProvider {
 public:
  virtual ~PointerHitProvider() = default;
  virtual int Priority() const = 0;
  virtual void Collect(Vec2 screenPosition, std::vector<GameObject*>& hitsTopmostFirst) = 0;
  // The world point under a screen point, for providers whose hits live in the world; the
  // event system puts it in PointerEvent::worldPosition for their hits.
  virtual bool ToWorld(Vec2 /*screenPosition*/, Vec3& /*world*/) const { return false; }
};

}  // namespace engine

#pragma once

#include <array>
#include <vector>

#include "platform/input/PointerDevice.h"
#include "platform/input/PointerEvents.h"
#include "platform/scene/FrameSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace engine {

class Scene;

// One event system for the UI and the world, stepped in the input phase. It takes what
// the PointerDevice queued since the last frame, in order, updates the Pointer, and sends
// the pointer events to the handler interfaces of PointerEvents.h.
//
// The hit under the pointer is the topmost hit of the first provider, by priority, that
// has any (UI before world). It blocks what lies under it even when it handles nothing: a
// panel that catches the pointer keeps presses from the table behind it.
//
// The targets, found at the press from the hit object up its ancestors:
//   press  the nearest object with a down handler; failing that the nearest with a click
//          or an up handler. It hears OnPointerDown, and OnPointerUp at the release.
//   click  the nearest object with a click handler. It hears OnPointerClick at the release
//          if no drag began and the release hits it or something inside it.
//   drag   the nearest object with a drag handler. Once the pointer is more than 10
//          reference pixels from where it went down, it hears OnBeginDrag and then OnDrag
//          with the movement of that event, OnDrag at every later movement, and OnEndDrag
//          at the release (after the up and in place of the click).
// Enter and exit follow the pointer, pressed or not: the hovered objects are the hit and
// its ancestors. Moving on sends OnPointerExit to those left (nearest first), then
// OnPointerEnter to those newly under the pointer (nearest first). The hover is looked at
// again once in a frame without pointer events, so objects that move, appear or go away
// under a still pointer hear it.
//
// On a target, every component that implements the handler hears it, in component
// order. A destroyed or inactive object hears nothing, and drops out quietly from the
// press, the drag or the hover it held; each target is resolved again at every use.
//
// A second press while pressed, or a release while up, counts as a move. A press or a
// release at a new position first moves the pointer there.
//
// Every pointer (the mouse, each finger) has a gesture and a hover of its own, and its
// events say which pointer they are (PointerEvent::pointer): a finger resting anywhere
// never keeps another from pressing, clicking or sliding onto things. Two rules keep
// fingers from fighting over one thing:
//   - one press per object at a time: a press whose press or click target another pointer
//     holds pressed takes nothing (no down, up, click or drag for it);
//   - one drag at a time: a pointer that moves past the threshold while another pointer
//     drags begins no drag; its gesture is refused, and it hears no drag and no click.
// A cancel (the game was hidden) ends every pointer's gesture.
class EventSystem final : public FrameSystem {
 public:
  static constexpr FramePhase kPhase = FramePhase::Input;
  // Reference pixels the pointer must travel (strictly more) from its press to start a drag.
  static constexpr float kDragThreshold = 10.0f;

  explicit EventSystem(Scene& scene);
  ~EventSystem() override;

  // The providers are the caller's; remove one before it goes away. A provider's
  // priority is read when it is added.
  void AddProvider(PointerHitProvider* provider);
  void RemoveProvider(PointerHitProvider* provider);

  void Step(Scene& scene, float dt) override;

  // The object that the pointer would hit at a screen point now (tools, the script driver).
  GameObject* HitAt(Vec2 screenPosition);
  // What a pointer's current gesture holds (null when nothing or gone).
  GameObject* PressTarget(PointerId pointer = kMousePointer) const;
  GameObject* DragTarget(PointerId pointer = kMousePointer) const;
  // Some pointer drags.
  bool IsDragging() const;

  // Calls `method` on every component of `target` that implements Handler, if the object
  // is alive and active, resolving each component again before its call.
  template <class Handler>
  static void Send(GameObject* target, const PointerEvent& e,
                   void (Handler::*method)(const PointerEvent&));
  // Hands an event on to every handler of its kind on the ancestors of `from`'s object,
  // nearest first; the object itself is left out. A shelf button passes its sideways drags
  // on to the scroll view above it this way:
  //   EventSystem::PassToAncestors(this, e, &IDragHandler::OnDrag);
  template <class Handler>
  static void PassToAncestors(const Component* from, const PointerEvent& e,
                              void (Handler::*method)(const PointerEvent&));
  // The nearest object, from `from` up, with a live component that implements Handler.
  template <class Handler>
  static GameObject* FindHandlerUp(GameObject* from);

 private:
  struct Hit {
    GameObject* object = nullptr;
    PointerHitProvider* provider = nullptr;
  };
  struct Press {
    bool active = false;
    bool dragging = false;
    bool refused = false;  // it would have dragged while another pointer did
    Vec2 position{};
    PointerHitProvider* provider = nullptr;  // whose hit took the press; checked before use
    Ref<GameObject> target;
    Ref<GameObject> click;
    Ref<GameObject> drag;
  };
  struct ProviderEntry {
    PointerHitProvider* provider;
    int priority;  // read once, when the provider is added
  };

  // One pointer's state: where it is, its gesture and what it hovers.
  struct Track {
    bool present = false;
    bool down = false;
    bool heard = false;  // it had an event this frame
    Vec2 position{};
    Press press;
    std::vector<Ref<GameObject>> hovered;  // the hit and its ancestors, nearest first
  };

  void Handle(Scene& scene, const PointerDevice::Record& record);
  void Cancel(Scene& scene, PointerId id);
  Hit Raycast(Vec2 screenPosition);
  bool HasProvider(const PointerHitProvider* provider) const;
  PointerEvent MakeEvent(const Track& t, PointerId id, Vec2 position, Vec2 delta,
                         const Hit& hit) const;
  void UpdateHover(Track& t, const Hit& hit, const PointerEvent& e);
  void ExitAll(Track& t, const PointerEvent& e);
  void MoveDrag(Track& t, PointerEvent& e);
  void BeginPress(Scene& scene, Track& t, const Hit& hit, PointerEvent& e);
  void EndPress(Track& t, const Hit& hit, PointerEvent& e);
  // Another pointer than `id` holds `o` pressed / drags.
  bool HeldByOther(PointerId id, const GameObject* o) const;
  bool OtherDrags(PointerId id) const;

  std::vector<ProviderEntry> providers_;        // highest priority first, then oldest first
  std::vector<ProviderEntry> providerWalk_;     // the copy a raycast walks, reused
  std::vector<PointerDevice::Record> records_;  // this frame's, reused
  std::vector<GameObject*> hits_;               // a provider's answer, reused
  std::array<Track, kMaxPointers> tracks_{};    // by pointer number
};

namespace detail {
// The live components of `target` that implement Handler, as refs to resolve at use.
template <class Handler>
void HandlersOn(const GameObject* target, std::vector<Ref<Component>>& out) {
  for (const auto& c : target->Components()) {
    if (!c->IsDestroyed() && ComponentAs<Handler>(c.get()) != nullptr) out.emplace_back(c.get());
  }
}
}  // namespace detail

template <class Handler>
void EventSystem::Send(GameObject* target, const PointerEvent& e,
                       void (Handler::*method)(const PointerEvent&)) {
  if (target == nullptr || target->IsDestroyed() || !target->ActiveInHierarchy()) return;
  std::vector<Ref<Component>> handlers;
  detail::HandlersOn<Handler>(target, handlers);
  for (const Ref<Component>& ref : handlers) {
    Component* c = ref.Get();
    if (c == nullptr || !c->IsActiveAndAlive()) continue;
    if (auto* h = ComponentAs<Handler>(c)) (h->*method)(e);
  }
}

template <class Handler>
void EventSystem::PassToAncestors(const Component* from, const PointerEvent& e,
                                  void (Handler::*method)(const PointerEvent&)) {
  if (from == nullptr || from->Object() == nullptr) return;
  std::vector<Ref<GameObject>> ancestors;
  for (GameObject* o = from->Object()->Parent(); o != nullptr; o = o->Parent())
    ancestors.emplace_back(o);
  for (const Ref<GameObject>& ref : ancestors)
    Send<Handler>(ref.Get(), e, method);
}

template <class Handler>
GameObject* EventSystem::FindHandlerUp(GameObject* from) {
  for (GameObject* o = from; o != nullptr; o = o->Parent()) {
    for (const auto& c : o->Components()) {
      if (!c->IsDestroyed() && ComponentAs<Handler>(c.get()) != nullptr) return o;
    }
  }
  return nullptr;
}

}  // namespace engine

/*
 * Finds out whether a touch at an object's hit centre would go to that object, and words the
 * reason when it would not. ReachOf fills a Reach check by check and returns at the first that
 * fails, leaving the later fields at their defaults; Problem tests them in the same order, so it
 * names the first failure.
 */
#include "platform/input/Reach.h"

#include <cstdio>

#include "platform/core/Log.h"
#include "platform/input/EventSystem.h"
#include "platform/input/PointerEvents.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/ScreenHitCenter.h"

namespace engine {
namespace {

// Who takes a press that lands on `o`, as the event system picks it.
GameObject* Receiver(GameObject* o) {
  // Each search climbs all the ancestors before the next kind is tried, so a down handler far up
  // wins over a click handler on `o` itself.
  if (!o) return nullptr;
  if (GameObject* r = EventSystem::FindHandlerUp<IPointerDownHandler>(o)) return r;
  if (GameObject* r = EventSystem::FindHandlerUp<IPointerClickHandler>(o)) return r;
  if (GameObject* r = EventSystem::FindHandlerUp<IPointerUpHandler>(o)) return r;
  return EventSystem::FindHandlerUp<IDragHandler>(o);
}

std::string At(Vec2 p) {
  char text[48];
  std::snprintf(text, sizeof text, "(%.0f, %.0f)", static_cast<double>(p.x),
                static_cast<double>(p.y));
  return text;
}

}  // namespace

bool OnScreen(const GameObject& anyObject, Vec2 point) {
  const Vec2 size = anyObject.GetScene().Get<Screen>().ReferenceSize();
  // The edges count as on the screen: with a width of 1080, x = 1080 passes.
  return point.x >= 0.0f && point.y >= 0.0f && point.x <= size.x && point.y <= size.y;
}

Reach ReachOf(GameObject* object) {
  Reach r;
  const auto centre = ScreenHitCenter(object);
  if (!centre) return r;
  r.touchable = true;
  r.point = *centre;
  r.onScreen = OnScreen(*object, r.point);
  if (!r.onScreen) return r;
  EventSystem* events = object->GetScene().Find<EventSystem>();
  r.hit = events ? events->HitAt(r.point) : nullptr;
  if (!r.hit) return r;
  const GameObject* receiver = Receiver(object);
  // Without the null check, two objects with no handler at all would compare equal and a covered
  // object would count as reached.
  r.reaches = r.hit == object || r.hit->IsChildOf(object) ||
              (receiver != nullptr && Receiver(r.hit) == receiver);
  return r;
}

std::string Reach::Problem(std::string_view name) const {
  const std::string what = "'" + Log::Printable(name) + "'";
  if (reaches) return {};
  if (!touchable) return what + " has nothing to touch";
  if (!onScreen) return what + " is off the screen at " + At(point);
  if (!hit) return "a touch on " + what + " at " + At(point) + " meets nothing";
  // This reads the hit object, so it must still be alive when Problem is called.
  return what + " is covered at " + At(point) + " by '" + Log::Printable(hit->Path()) + "'";
}

}  // namespace engine

#pragma once

#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace engine {

class GameObject;

// Whether a finger can reach an object: the point a touch on it would land on (its
// ScreenHitCenter, in reference pixels), whether that point lies on the screen, and what a
// touch there meets first. The scripted player and the tests touch objects through it, so a
// control moved off the screen or covered by another fails the touch instead of being
// pressed where no finger could.
struct Reach {
  Vec2 point{};
  bool touchable = false;  // there, active, and with something to touch
  bool onScreen = false;
  GameObject* hit = nullptr;  // what a touch at the point meets first (none: nothing)
  bool reaches = false;       // touchable, on the screen, and the touch is the object's

  // One line saying why a touch on `name` fails (empty when it reaches).
  std::string Problem(std::string_view name) const;
};

// A touch reaches an object when what it meets first is the object, one of its children,
// or a piece that hands the touch to the same receiver as the object (a button's label and
// the button).
Reach ReachOf(GameObject* object);

// Whether a point lies on the screen (the reference area the player sees).
bool OnScreen(const GameObject& anyObject, Vec2 point);

}  // namespace engine

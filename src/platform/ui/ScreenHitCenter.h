#pragma once

#include <optional>

#include "platform/core/Math.h"

namespace engine {

class GameObject;

// Where on the screen (reference pixels) to touch an object: the centre of its UI
// rectangle, or for a world object the centre of its collider, or else of its sprite, seen
// through the main camera. Nothing for an object that is gone, inactive, or has none of
// these. The scripted player taps objects by name through it.
std::optional<Vec2> ScreenHitCenter(const GameObject* object);

}  // namespace engine

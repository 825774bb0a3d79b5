/*
 * Builds the transform tweens by forwarding each call to the tween engine of the object's scene.
 * The public functions only pick a channel and an axis; three local helpers, and the rotation
 * directly, find the engine and hand over the request. Nothing is stored here, so the returned
 * Tween is the caller's only result, and it is empty when no engine could be reached.
 */
#include "platform/tween/TransformTweens.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenEngine.h"

namespace engine {
namespace {

// The one gate for null and destroyed objects: each function below passes through it before
// touching the object. The null test has to come first, and the scene is asked for only once the
// object is known to be alive. A nullptr result is what callers turn into an empty Tween.
TweenEngine* EngineOf(GameObject* object) {
  if (!object || object->IsDestroyed()) return nullptr;
  return &object->GetScene().Get<TweenEngine>();
}

// The target is a full Vec3 even for a single coordinate; the axis tells the engine which part of
// it counts. Durations and targets are passed on unchecked.
Tween Transform(GameObject* object, TransformChannel channel, TweenAxis axis, Vec3 to,
                float duration) {
  TweenEngine* tweens = EngineOf(object);
  return tweens ? tweens->TweenTransform(object, channel, axis, to, duration) : Tween{};
}

// The punch vector is an offset around the start value, not a destination, so it takes no axis: a
// zero component leaves that coordinate without a shake.
Tween Punch(GameObject* object, TransformChannel channel, Vec3 punch, float duration, int vibrato,
            float elasticity) {
  TweenEngine* tweens = EngineOf(object);
  return tweens ? tweens->PunchTransform(object, channel, punch, duration, vibrato, elasticity)
                : Tween{};
}

// Shared by the world and local jumps, which differ only in the channel that end is measured in.
Tween JumpOn(GameObject* object, TransformChannel channel, Vec3 end, float power, int jumps,
             float duration) {
  TweenEngine* tweens = EngineOf(object);
  return tweens ? tweens->JumpTransform(object, channel, end, power, jumps, duration) : Tween{};
}

}  // namespace

Tween TweenMove(GameObject* object, Vec3 to, float duration) {
  return Transform(object, TransformChannel::Position, TweenAxis::All, to, duration);
}
Tween TweenLocalMove(GameObject* object, Vec3 to, float duration) {
  return Transform(object, TransformChannel::LocalPosition, TweenAxis::All, to, duration);
}
// The zeros only fill the vector and are not targets: with TweenAxis::X, a call with to = 5 sends
// {5, 0, 0} and y and z keep their live values. The axis and the slot holding the value must agree
// in each of the single-coordinate functions.
Tween TweenMoveX(GameObject* object, float to, float duration) {
  return Transform(object, TransformChannel::Position, TweenAxis::X, {to, 0, 0}, duration);
}
Tween TweenMoveY(GameObject* object, float to, float duration) {
  return Transform(object, TransformChannel::Position, TweenAxis::Y, {0, to, 0}, duration);
}
Tween TweenLocalMoveX(GameObject* object, float to, float duration) {
  return Transform(object, TransformChannel::LocalPosition, TweenAxis::X, {to, 0, 0}, duration);
}
Tween TweenLocalMoveY(GameObject* object, float to, float duration) {
  return Transform(object, TransformChannel::LocalPosition, TweenAxis::Y, {0, to, 0}, duration);
}
Tween TweenScale(GameObject* object, Vec3 to, float duration) {
  return Transform(object, TransformChannel::LocalScale, TweenAxis::All, to, duration);
}
Tween TweenScaleX(GameObject* object, float to, float duration) {
  return Transform(object, TransformChannel::LocalScale, TweenAxis::X, {to, 0, 0}, duration);
}
Tween TweenScaleY(GameObject* object, float to, float duration) {
  return Transform(object, TransformChannel::LocalScale, TweenAxis::Y, {0, to, 0}, duration);
}
// Calls the engine itself instead of going through Transform, because the rotation mode has to
// travel with the request. For a turn from 350 to 10 degrees, Fast goes 20 degrees forward, while
// FastBeyond360 goes 340 back.
Tween TweenLocalRotate(GameObject* object, Vec3 euler, float duration, RotateMode mode) {
  TweenEngine* tweens = EngineOf(object);
  return tweens ? tweens->RotateTransform(object, euler, duration, mode) : Tween{};
}
Tween PunchPosition(GameObject* object, Vec3 punch, float duration, int vibrato, float elasticity) {
  return Punch(object, TransformChannel::LocalPosition, punch, duration, vibrato, elasticity);
}
Tween PunchScale(GameObject* object, Vec3 punch, float duration, int vibrato, float elasticity) {
  return Punch(object, TransformChannel::LocalScale, punch, duration, vibrato, elasticity);
}
// Shakes the Euler angles, so the punch is in degrees per axis, unlike the position and scale
// punches.
Tween PunchRotation(GameObject* object, Vec3 punch, float duration, int vibrato, float elasticity) {
  return Punch(object, TransformChannel::LocalEuler, punch, duration, vibrato, elasticity);
}
Tween Jump(GameObject* object, Vec3 end, float power, int jumps, float duration) {
  return JumpOn(object, TransformChannel::Position, end, power, jumps, duration);
}
Tween LocalJump(GameObject* object, Vec3 end, float power, int jumps, float duration) {
  return JumpOn(object, TransformChannel::LocalPosition, end, power, jumps, duration);
}

}  // namespace engine

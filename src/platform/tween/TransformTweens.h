#pragma once

#include "platform/core/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace engine {

class GameObject;

// Tweens of a game object's transform, on the engine of the object's scene and bound to the
// object: once it is destroyed they die silently. A null or destroyed object gives an empty
// Tween. Every one of them starts from the value the object has when the tween starts (see
// Tween.h), eases OutQuad unless told otherwise, and writes:
//   TweenMove / TweenLocalMove      world / local position
//   TweenMoveX/Y, TweenLocalMoveX/Y one coordinate (the others are read live each update)
//   TweenScale, TweenScaleX/Y       local scale, or one coordinate of it
//   TweenLocalRotate                local Euler angles: Fast goes the short way round,
//                                   FastBeyond360 turns by end - start as given
//   PunchPosition/Scale/Rotation    local position, local scale, local Euler angles: a damped
//                                   shake around the start value that ends exactly on it
//   Jump / LocalJump                world / local position: `jumps` hops of height `power`
//                                   on the way to `end`; SetEase sets the ease of the whole
//                                   jump (OutQuad unless told otherwise)
Tween TweenMove(GameObject* object, Vec3 to, float duration);
Tween TweenLocalMove(GameObject* object, Vec3 to, float duration);
Tween TweenMoveX(GameObject* object, float to, float duration);
Tween TweenMoveY(GameObject* object, float to, float duration);
Tween TweenLocalMoveX(GameObject* object, float to, float duration);
Tween TweenLocalMoveY(GameObject* object, float to, float duration);
Tween TweenScale(GameObject* object, Vec3 to, float duration);
Tween TweenScaleX(GameObject* object, float to, float duration);
Tween TweenScaleY(GameObject* object, float to, float duration);
Tween TweenLocalRotate(GameObject* object, Vec3 euler, float duration,
                       RotateMode mode = RotateMode::Fast);
Tween PunchPosition(GameObject* object, Vec3 punch, float duration, int vibrato = 10,
                    float elasticity = 1.0f);
Tween PunchScale(GameObject* object, Vec3 punch, float duration, int vibrato = 10,
                 float elasticity = 1.0f);
Tween PunchRotation(GameObject* object, Vec3 punch, float duration, int vibrato = 10,
                    float elasticity = 1.0f);
Tween Jump(GameObject* object, Vec3 end, float power, int jumps, float duration);
Tween LocalJump(GameObject* object, Vec3 end, float power, int jumps, float duration);

}  // namespace engine

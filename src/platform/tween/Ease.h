#pragma once

#include <cstdint>

namespace engine {

// Easing curves: E(u) maps the progress u of a tween (0 to 1) to the share of the change
// that is applied. A single tween eases with OutQuad, E(u) = u * (2 - u), unless told
// otherwise; a sequence runs its clock linearly unless told otherwise. The game itself uses
// only the default and Linear; the rest of the usual family is here for new work.
enum class Ease : std::uint8_t {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// How a looping tween repeats: Restart plays every loop from the start value captured when
// it first started; Yoyo plays the odd loops backward.
enum class LoopType : std::uint8_t { Restart, Yoyo };

// How a rotation to Euler angles travels. Fast takes the short way round (never more than
// 180 degrees per axis, the end taken modulo 360); FastBeyond360 turns by end - start as
// given, so 720 turns twice.
enum class RotateMode : std::uint8_t { Fast, FastBeyond360 };

// E(u) for the curve. u outside [0, 1] is clamped; Back and Elastic overshoot inside.
float EvaluateEase(Ease ease, float u);

}  // namespace engine

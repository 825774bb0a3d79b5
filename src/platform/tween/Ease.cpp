/*
 * Turns a tween's progress into the eased share of its change, one closed formula per curve. The
 * ends are pinned before the curve is chosen, so the formulas run only for u strictly between 0
 * and 1. The bounce curves are all mirrored or halved forms of one helper.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;             // the classic 10% overshoot of the back curves
constexpr float kBackInOut = kBack * 1.525f;  // the same overshoot, spread over both halves

// Four parabolas of the same steepness, each shifted to its own low point. Since n is d squared,
// neighbours meet at exactly 1: at u = 1/d the first gives 1, and the second gives 0.25 + 0.75.
float OutBounce(float u) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (u < 1.0f / d) return n * u * u;
  if (u < 2.0f / d) {
    u -= 1.5f / d;
    return n * u * u + 0.75f;
  }
  if (u < 2.5f / d) {
    u -= 2.25f / d;
    return n * u * u + 0.9375f;
  }
  u -= 2.625f / d;
  return n * u * u + 0.984375f;
}

}  // namespace

float EvaluateEase(Ease ease, float u) {
  // Pinning both ends matters for the elastic curves, whose formulas miss by about 0.0005 there; a
  // finished tween must land exactly on its end value.
  if (!(u > 0.0f)) return 0.0f;  // also catches NaN
  if (u >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear:
      return u;
    case Ease::InQuad:
      return u * u;
    case Ease::OutQuad:
      return u * (2.0f - u);
    case Ease::InOutQuad:
      return u < 0.5f ? 2.0f * u * u : 1.0f - 2.0f * (1.0f - u) * (1.0f - u);
    case Ease::InCubic:
      return u * u * u;
    case Ease::OutCubic: {
      const float v = 1.0f - u;
      return 1.0f - v * v * v;
    }
    case Ease::InOutCubic: {
      if (u < 0.5f) return 4.0f * u * u * u;
      const float v = 1.0f - u;
      return 1.0f - 4.0f * v * v * v;
    }
    case Ease::InSine:
      return 1.0f - std::cos(u * kPi * 0.5f);
    case Ease::OutSine:
      return std::sin(u * kPi * 0.5f);
    case Ease::InOutSine:
      return 0.5f * (1.0f - std::cos(u * kPi));
    case Ease::InBack:
      // Goes below 0 before rising: u = 0.5 gives about -0.088, and OutBack mirrors it with 1.088.
      return u * u * ((kBack + 1.0f) * u - kBack);
    case Ease::OutBack: {
      const float v = u - 1.0f;
      return 1.0f + v * v * ((kBack + 1.0f) * v + kBack);
    }
    case Ease::InOutBack: {
      const float v = 2.0f * u;
      if (v < 1.0f) return 0.5f * v * v * ((kBackInOut + 1.0f) * v - kBackInOut);
      // The second half runs w from -1 to 0; both halves give 0.5 at u = 0.5.
      const float w = v - 2.0f;
      return 0.5f * (w * w * ((kBackInOut + 1.0f) * w + kBackInOut) + 2.0f);
    }
    case Ease::InElastic:
      return -std::pow(2.0f, 10.0f * u - 10.0f) *
             std::sin((u * 10.0f - 10.75f) * (2.0f * kPi / 3.0f));
    case Ease::OutElastic:
      return std::pow(2.0f, -10.0f * u) * std::sin((u * 10.0f - 0.75f) * (2.0f * kPi / 3.0f)) +
             1.0f;
    // The sine is -1 at u = 0.5, so both branches meet at 0.5.
    case Ease::InOutElastic: {
      const float c = 2.0f * kPi / 4.5f;
      if (u < 0.5f)
        return -0.5f * std::pow(2.0f, 20.0f * u - 10.0f) * std::sin((20.0f * u - 11.125f) * c);
      return 0.5f * std::pow(2.0f, -20.0f * u + 10.0f) * std::sin((20.0f * u - 11.125f) * c) + 1.0f;
    }
    case Ease::InBounce:
      return 1.0f - OutBounce(1.0f - u);
    case Ease::OutBounce:
      return OutBounce(u);
    case Ease::InOutBounce:
      // Each half replays the bounce at double speed and half height: u = 0.25 gives 0.5 * (1 -
      // 0.765625), about 0.117.
      return u < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * u))
                      : 0.5f * (1.0f + OutBounce(2.0f * u - 1.0f));
  }
  // Reached only by a value outside the enumerators, which then eases linearly.
  return u;
}

}  // namespace engine

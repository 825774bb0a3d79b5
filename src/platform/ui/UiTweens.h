#pragma once

#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

// Tweens of the UI widgets, made from the tween engine's generic ones. Each is bound to
// its widget and dies quietly with it.
namespace engine {

class Graphic;
class RectTransform;
class Slider;

// The alpha of an image's or a text's colour; the other channels stay live.
Tween TweenFade(Graphic* graphic, float toAlpha, float duration);
Tween TweenSliderValue(Slider* slider, float to, float duration);
Tween TweenAnchorPos(RectTransform* rect, Vec2 to, float duration);
Tween TweenAnchorPosX(RectTransform* rect, float to, float duration);
Tween PunchAnchorPos(RectTransform* rect, Vec2 punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f);

}  // namespace engine

#include "platform/ui/UiTweens.h"

#include "platform/tween/TweenEngine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace engine {

// The getters and setters hold raw pointers: the tween resolves its target before every
// call and dies with it, so they never run on a destroyed widget. A null widget gives an
// empty tween, as the transform tweens do for a null object.

Tween TweenFade(Graphic* g, float toAlpha, float duration) {
  if (!g) return {};
  return TweenColorAlpha(
      Ref<SceneEntity>(g), [g] { return g->GetColor(); }, [g](Color c) { g->SetColor(c); }, toAlpha,
      duration);
}

Tween TweenSliderValue(Slider* s, float to, float duration) {
  if (!s) return {};
  return TweenFloat(
      Ref<SceneEntity>(s), [s] { return s->Value(); }, [s](float v) { s->SetValue(v); }, to,
      duration);
}

Tween TweenAnchorPos(RectTransform* r, Vec2 to, float duration) {
  if (!r) return {};
  return TweenVec2(
      Ref<SceneEntity>(r), [r] { return r->AnchoredPosition(); },
      [r](Vec2 p) { r->SetAnchoredPosition(p); }, to, duration);
}

Tween TweenAnchorPosX(RectTransform* r, float to, float duration) {
  if (!r) return {};
  return TweenVec2X(
      Ref<SceneEntity>(r), [r] { return r->AnchoredPosition(); },
      [r](Vec2 p) { r->SetAnchoredPosition(p); }, to, duration);
}

Tween PunchAnchorPos(RectTransform* r, Vec2 punch, float duration, int vibrato, float elasticity) {
  if (!r) return {};
  return PunchVec2(
      Ref<SceneEntity>(r), [r] { return r->AnchoredPosition(); },
      [r](Vec2 p) { r->SetAnchoredPosition(p); }, punch, duration, vibrato, elasticity);
}

}  // namespace engine

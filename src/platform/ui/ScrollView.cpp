/*
 * Tracks the content's left edge in the viewport's local space and moves it by drag, coasting or
 * spring. Measure refreshes both rectangles and gives the range that edge may rest in;
 * MoveContentMin turns a wanted edge into a change of anchored x. Drag events place the content
 * directly, while OnFrame derives a speed from that movement and spends it after release.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace engine {

namespace {

// How far the content shows when pulled `over` past an end: it follows the finger at
// first and ever less, never beyond half the viewport.
float Rubber(float over, float view) {
  if (view <= 0.0f) return 0.0f;
  // In a view of 400, a pull of 100 shows 100 * 400 / 600, about 67, and no pull reaches 200.
  return over * view / (view + 2.0f * std::fabs(over));
}

// A critically damped spring from `current` towards `target`, settling in about
// `smoothTime`; `velocity` carries over between calls.
float SpringTowards(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x) and stays between 0 and 1 for x from 0 up, so a long frame does not make
  // the spring blow up.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float next = target + (change + temp) * decay;
  // Never overshoot the target from the side it came from.
  if ((target - current > 0.0f) == (next > target)) {
    next = target;
    velocity = 0.0f;
  }
  return next;
}

}  // namespace

void ScrollView::SetViewport(RectTransform* viewport) {
  viewport_ = viewport;
  if (viewport && !viewport->Object()->GetComponent<RectMask>())
    viewport->Object()->AddComponent<RectMask>();
}

void ScrollView::SetContent(RectTransform* content) {
  content_ = content;
  havePrevious_ = false;
}

bool ScrollView::Measure(Span& span) const {
  RectTransform* view = viewport_.Get();
  RectTransform* content = content_.Get();
  // The content's local position is compared with the viewport's rectangle, which only works for a
  // direct child.
  if (!view || !content || content->Object()->Parent() != view->Object()) return false;
  // The viewport goes first, since the content's size may depend on it.
  RefreshUiObject(view->Object());
  RefreshUiObject(content->Object());
  const Rect v = view->LocalRect();
  const Rect c = content->LocalRect();
  span.viewMin = v.min.x;
  span.viewWidth = v.Width();
  span.contentMin = content->Object()->LocalPosition().x + c.min.x;
  span.contentWidth = c.Width();
  span.highest = span.viewMin;
  // A view from 0 to 400 with content 1000 wide gives -600; with content 300 wide both limits are
  // 0, which pins it left.
  span.lowest = std::min(span.viewMin, v.max.x - span.contentWidth);
  return true;
}

void ScrollView::MoveContentMin(const Span& span, float contentMin) {
  RectTransform* content = content_.Get();
  if (!content || contentMin == span.contentMin) return;
  // Moving by the difference makes the content's anchors and pivot irrelevant here.
  content->SetAnchoredPositionX(content->AnchoredPosition().x + (contentMin - span.contentMin));
}

float ScrollView::ScreenToViewport() const {
  const RectTransform* view = viewport_.Get();
  if (!view) return 1.0f;
  // The length of the transformed x axis is the viewport's scale: at scale 2, a drag of 10 moves
  // the content 5.
  const Vec3 axis = view->Object()->WorldMatrix().cx;
  const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y);
  return length > 1e-6f ? 1.0f / length : 0.0f;
}

float ScrollView::HorizontalNormalizedPosition() const {
  Span s;
  if (!Measure(s)) return 0.0f;
  const float range = s.contentWidth - s.viewWidth;
  if (range <= 0.0f) return 0.0f;
  return (s.viewMin - s.contentMin) / range;
}

void ScrollView::SetHorizontalNormalizedPosition(float position) {
  Span s;
  if (!Measure(s)) return;
  // clamp would let NaN through, so it is caught first.
  const float p = std::isnan(position) ? 0.0f : std::clamp(position, 0.0f, 1.0f);
  const float range = std::max(0.0f, s.contentWidth - s.viewWidth);
  MoveContentMin(s, s.viewMin - p * range);
  velocity_ = 0.0f;
  // Recorded along with the jump, so that a drag frame does not mistake it for finger speed.
  previousMin_ = s.viewMin - p * range;
  havePrevious_ = true;
}

void ScrollView::OnBeginDrag(const PointerEvent&) {
  Span s;
  if (!IsActiveAndAlive() || !Measure(s)) return;
  dragging_ = true;
  velocity_ = 0.0f;
  dragStartMin_ = s.contentMin;
  dragOffset_ = 0.0f;
}

void ScrollView::OnDrag(const PointerEvent& e) {
  Span s;
  if (!dragging_ || !IsActiveAndAlive() || !Measure(s)) return;
  // The raw pull is summed apart from the shown position; adding to the damped position would
  // apply Rubber again and again.
  dragOffset_ += e.delta.x * ScreenToViewport();
  const float wanted = dragStartMin_ + dragOffset_;
  const float inside = std::clamp(wanted, s.lowest, s.highest);
  const float shown = Elastic ? inside + Rubber(wanted - inside, s.viewWidth) : inside;
  MoveContentMin(s, shown);
}

void ScrollView::OnEndDrag(const PointerEvent&) {
  // velocity_ is kept, for OnFrame to coast on.
  dragging_ = false;
}

void ScrollView::OnDeactivated() {
  dragging_ = false;
  velocity_ = 0.0f;
  havePrevious_ = false;
}

void ScrollView::OnFrame(float dt) {
  Span s;
  // A dt of zero would divide by zero in the speed below.
  if (!Measure(s) || dt <= 0.0f) return;
  const float at = s.contentMin;
  const float inside = std::clamp(at, s.lowest, s.highest);
  if (!dragging_) {
    float next = at;
    if (at != inside && Elastic) {
      next = SpringTowards(at, inside, velocity_, Elasticity, dt);
      // Snaps over the last half unit, which ends the spring's long tail.
      if (std::fabs(next - inside) < 0.5f) {
        next = inside;
        velocity_ = 0.0f;
      }
    } else if (at != inside) {
      next = inside;
      velocity_ = 0.0f;
    } else if (Inertia && velocity_ != 0.0f) {
      // The power makes the slowdown independent of frame rate: at 0.135, a second leaves 13.5% of
      // the speed in 30 steps or 60.
      velocity_ *= std::pow(DecelerationRate, dt);
      // Decay alone only creeps towards zero, so a slow coast is cut off.
      if (std::fabs(velocity_) < 1.0f) velocity_ = 0.0f;
      next = at + velocity_ * dt;
      if (!Elastic) {
        // Without elasticity the coast stops at the end; with it the content may run past, and the
        // spring takes over next frame.
        const float clamped = std::clamp(next, s.lowest, s.highest);
        if (clamped != next) velocity_ = 0.0f;
        next = clamped;
      }
    } else {
      velocity_ = 0.0f;
    }
    MoveContentMin(s, next);
    previousMin_ = next;
  } else {
    // The speed of the finger, smoothed over the last few frames, is what the content
    // keeps when it is let go.
    if (Inertia && havePrevious_) {
      const float now = (at - previousMin_) / dt;
      // At dt 0.02 a fifth of the new speed is mixed in, so a finger held still before release
      // bleeds the speed away.
      velocity_ = Lerp(velocity_, now, std::min(1.0f, dt * 10.0f));
    }
    previousMin_ = at;
  }
  havePrevious_ = true;
}

}  // namespace engine

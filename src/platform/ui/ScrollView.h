#pragma once

#include "platform/input/PointerEvents.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/RectTransform.h"

namespace engine {

// A horizontal scroll list: a viewport that clips what is drawn and touched, and a content
// (a direct child of the viewport, usually with a HorizontalLayoutGroup) that a sideways
// drag moves. Released with speed, the content coasts and slows down (inertia); pulled past
// an end it follows the finger less and less and springs back when let go (elastic edge).
// Content no wider than the viewport rests with its left edge on the viewport's.
//
// The scroll view takes drags directly and drags handed on to it by a control inside the
// content (a shelf button passes on its sideways drags). Only the x movement counts.
class ScrollView : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  bool Inertia = true;
  // The fraction of the coasting speed left after one second.
  float DecelerationRate = 0.135f;
  bool Elastic = true;
  // About how long (seconds) the content takes to spring back from past an end.
  float Elasticity = 0.1f;

  // The viewport gets a RectMask, so that it clips.
  void SetViewport(RectTransform* viewport);
  void SetContent(RectTransform* content);
  RectTransform* Viewport() const { return viewport_.Get(); }
  RectTransform* Content() const { return content_.Get(); }

  // 0 with the content's left edge at the viewport's left edge, 1 with its right edge at
  // the viewport's right edge; past the ends while pulled elastically. 0 when the content
  // fits in the viewport.
  float HorizontalNormalizedPosition() const;
  // Clamped to 0..1; stops any coasting.
  void SetHorizontalNormalizedPosition(float position);
  float Velocity() const { return velocity_; }
  bool IsDragging() const { return dragging_; }
  void StopMovement() { velocity_ = 0.0f; }

  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;

 protected:
  void OnFrame(float dt) override;
  void OnDeactivated() override;

 private:
  struct Span {
    float viewMin = 0.0f;
    float viewWidth = 0.0f;
    float contentMin = 0.0f;
    float contentWidth = 0.0f;
    // The range the content's left edge may rest in.
    float lowest = 0.0f;
    float highest = 0.0f;
  };
  bool Measure(Span& span) const;
  void MoveContentMin(const Span& span, float contentMin);
  float ScreenToViewport() const;

  Ref<RectTransform> viewport_;
  Ref<RectTransform> content_;
  bool dragging_ = false;
  float dragStartMin_ = 0.0f;
  float dragOffset_ = 0.0f;
  float velocity_ = 0.0f;
  float previousMin_ = 0.0f;
  bool havePrevious_ = false;
};

}  // namespace engine

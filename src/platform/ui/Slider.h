#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/RectTransform.h"

namespace engine {

// A bar that shows a value from 0 to 1: the fill's rectangle spans that fraction of its
// parent (the fill area) from the left, and an optional handle stands at that fraction.
//
// The value is stored clamped to 0..1 (a value that is not a number counts as 0), so that
// a value beyond the range shows as the nearest end and Value() reads back what is shown: a
// tween from Value() to an out-of-range target moves from where the bar stands. The slider
// is for showing; it does not take touches.
class Slider : public Component {
 public:
  // Raised when the stored value changes.
  Event OnValueChanged;

  float Value() const { return value_; }
  void SetValue(float value);

  // The fill's anchors are set on x (0 to the value), its y anchors and offsets are left as
  // authored: give it a zero SizeDelta.x to end exactly at the value.
  void SetFillRect(RectTransform* fill);
  RectTransform* FillRect() const { return fill_.Get(); }
  void SetHandleRect(RectTransform* handle);
  RectTransform* HandleRect() const { return handle_.Get(); }

 protected:
  void OnCreated() override { ShowValue(); }

 private:
  void ShowValue();

  float value_ = 0.0f;
  Ref<RectTransform> fill_;
  Ref<RectTransform> handle_;
};

}  // namespace engine

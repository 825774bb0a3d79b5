/*
 * Setters store their input and then call ShowValue(), which turns the value into x anchors on
 * whichever rectangles still resolve.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace engine {

void Slider::SetValue(float value) {
  // NaN is caught first because clamp would pass it through, and as NaN never equals value_, each
  // such call would raise the event.
  const float v = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
  if (v == value_) return;
  value_ = v;
  ShowValue();
  OnValueChanged.Invoke();
}

void Slider::SetFillRect(RectTransform* fill) {
  fill_ = fill;
  ShowValue();
}

void Slider::SetHandleRect(RectTransform* handle) {
  handle_ = handle;
  ShowValue();
}

void Slider::ShowValue() {
  if (RectTransform* fill = fill_.Get()) {
    fill->SetAnchors({0.0f, fill->AnchorMin().y}, {value_, fill->AnchorMax().y});
  }
  if (RectTransform* handle = handle_.Get()) {
    handle->SetAnchors({value_, handle->AnchorMin().y}, {value_, handle->AnchorMax().y});
  }
}

}  // namespace engine

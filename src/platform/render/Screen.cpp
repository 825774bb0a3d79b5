#include "platform/render/Screen.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Scene.h"

namespace engine {

ScreenMapping ScreenMapping::ForOutput(int width, int height, SafeInsets insets) {
  ScreenMapping m;
  m.outputWidth = std::max(width, 1);
  m.outputHeight = std::max(height, 1);
  const float w = static_cast<float>(m.outputWidth);
  const float h = static_cast<float>(m.outputHeight);
  if (w * kReferenceHeight <= h * kReferenceWidth) {
    // As tall as the reference or taller: fit the width, the extra height is free.
    m.scale = w / kReferenceWidth;
    m.referenceSize = {kReferenceWidth, h / m.scale};
    m.offset = {0.0f, 0.0f};
  } else {
    // Wider: fit the height and letterbox the sides.
    m.scale = h / kReferenceHeight;
    m.referenceSize = {kReferenceWidth, kReferenceHeight};
    m.offset = {(w - kReferenceWidth * m.scale) * 0.5f, 0.0f};
  }
  const auto held = [](float inset, float side) {
    return std::isfinite(inset) ? std::clamp(inset, 0.0f, side * 0.2f) : 0.0f;
  };
  // The output's safe corners (y down), then in reference pixels, inside the reference.
  const Vec2 topLeft = m.ToReference({held(insets.left, w), held(insets.top, h)});
  const Vec2 bottomRight = m.ToReference({w - held(insets.right, w), h - held(insets.bottom, h)});
  const Rect whole{{0.0f, 0.0f}, m.referenceSize};
  m.safeArea = whole.Intersect({{topLeft.x, bottomRight.y}, {bottomRight.x, topLeft.y}});
  return m;
}

void Screen::SetOutputSize(int width, int height) {
  if (width == mapping_.outputWidth && height == mapping_.outputHeight) return;
  mapping_ = ScreenMapping::ForOutput(width, height, insets_);
  if (scene_) scene_->LayoutChanged();
}

void Screen::SetSafeInsets(SafeInsets insets) {
  if (insets == insets_) return;
  insets_ = insets;
  mapping_ = ScreenMapping::ForOutput(mapping_.outputWidth, mapping_.outputHeight, insets_);
  if (scene_) scene_->LayoutChanged();
}

}  // namespace engine

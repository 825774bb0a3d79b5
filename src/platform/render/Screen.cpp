#include "platform/render/Screen.h"

#include <algorithm>

#include "platform/scene/Scene.h"

namespace engine {

ScreenMapping ScreenMapping::ForOutput(int width, int height) {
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
  return m;
}

void Screen::SetOutputSize(int width, int height) {
  if (width == mapping_.outputWidth && height == mapping_.outputHeight) return;
  mapping_ = ScreenMapping::ForOutput(width, height);
  if (scene_) scene_->LayoutChanged();
}

}  // namespace engine

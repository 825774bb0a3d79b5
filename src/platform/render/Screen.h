#pragma once

#include "platform/core/Math.h"

namespace engine {

class Scene;

// How the 1080 x 1920 reference screen sits on the real output. The UI is laid out and
// touched in reference pixels (origin bottom-left, y up); the output is the window's or
// the headless surface's pixels (origin top-left, y down).
//
// The reference is always 1080 pixels across. On a taller output the extra height is
// free space (the reference height grows beyond 1920); on a wider output the reference is
// scaled by height and the sides are letterboxed.
struct ScreenMapping {
  static constexpr float kReferenceWidth = 1080.0f;
  static constexpr float kReferenceHeight = 1920.0f;

  int outputWidth = 1080;
  int outputHeight = 1920;
  float scale = 1.0f;  // output pixels per reference pixel
  Vec2 offset{};       // output pixel of the reference area's top-left corner
  Vec2 referenceSize{kReferenceWidth, kReferenceHeight};

  static ScreenMapping ForOutput(int width, int height);

  // Reference pixels (y up) to output pixels (y down), and back.
  Vec2 ToOutput(Vec2 reference) const {
    return {offset.x + reference.x * scale, offset.y + (referenceSize.y - reference.y) * scale};
  }
  Vec2 ToReference(Vec2 output) const {
    return {(output.x - offset.x) / scale, referenceSize.y - (output.y - offset.y) / scale};
  }
};

// The scene's screen: the mapping of the output that the renderer draws on. A scene
// without a renderer (most tests) keeps the 1080 x 1920 reference. The render system
// updates it from its renderer's output size before every frame it draws.
class Screen {
 public:
  Screen() = default;
  explicit Screen(Scene& scene) : scene_(&scene) {}

  const ScreenMapping& Mapping() const { return mapping_; }
  Vec2 ReferenceSize() const { return mapping_.referenceSize; }
  void SetOutputSize(int width, int height);

 private:
  ScreenMapping mapping_;
  Scene* scene_ = nullptr;  // told when the size changes (the UI's layout follows)
};

}  // namespace engine

#pragma once

#include "platform/core/Math.h"
#include "platform/render/Rect.h"

namespace engine {

class Scene;

// How the 1080 x 1920 reference screen sits on the real output. The UI is laid out and
// touched in reference pixels (origin bottom-left, y up); the output is the window's or
// the headless surface's pixels (origin top-left, y down).
//
// The reference is always 1080 pixels across. On a taller output the extra height is
// free space (the reference height grows beyond 1920); on a wider output the reference is
// scaled by height and the sides are letterboxed.
// The edges of the output that the device keeps for itself (a notch, rounded corners, the
// home bar), in output pixels. Nothing to touch or read belongs there; a backdrop still
// reaches under them.
struct SafeInsets {
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  float left = 0.0f;
  bool operator==(const SafeInsets&) const = default;
};

struct ScreenMapping {
  static constexpr float kReferenceWidth = 1080.0f;
  static constexpr float kReferenceHeight = 1920.0f;

  int outputWidth = 1080;
  int outputHeight = 1920;
  float scale = 1.0f;  // output pixels per reference pixel
  Vec2 offset{};       // output pixel of the reference area's top-left corner
  Vec2 referenceSize{kReferenceWidth, kReferenceHeight};
  // The part of the reference screen outside the insets (all of it without insets).
  Rect safeArea{{0.0f, 0.0f}, {kReferenceWidth, kReferenceHeight}};

  // Each inset is held to at most a fifth of the output's side, so that a wild value
  // still leaves a screen to play on.
  static ScreenMapping ForOutput(int width, int height, SafeInsets insets = {});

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
  // The screen's safe area in reference pixels: screen canvases lay their UI out in it,
  // and the camera's SafeBottom / SafeTop give its edges in the world.
  Rect SafeArea() const { return mapping_.safeArea; }
  void SetOutputSize(int width, int height);
  // The device's insets (the page reads them from the browser; a headless run takes them
  // from --safe-area); they hold until set again.
  void SetSafeInsets(SafeInsets insets);
  SafeInsets Insets() const { return insets_; }

 private:
  ScreenMapping mapping_;
  SafeInsets insets_;
  Scene* scene_ = nullptr;  // told when the size changes (the UI's layout follows)
};

}  // namespace engine

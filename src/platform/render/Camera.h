#pragma once

#include "platform/core/Math.h"

namespace engine {

class Scene;

// The main camera: orthographic, looking down the z axis at the 2D world (y up).
//
// At the 9:16 reference it shows 5 world units above and below its centre, so one world
// unit is 192 reference pixels and x runs from -2.8125 to 2.8125. The width is what it
// keeps: on a taller screen it shows more height (the pixels per unit stay 192), on a
// wider one the reference is letterboxed and nothing changes.
//
// Screen points are reference pixels (origin bottom-left, y up) with a depth along the
// view: ScreenToWorld({px, py, depth}) puts the point `depth` units in front of the
// camera, which stands at z = -10, so depth 10 lands on the z = 0 plane. The depth does
// not change x and y.
//
// A scene facility (scene.Get<Camera>()); it reads the screen's size from the scene's
// Screen at every call, so a resized window is followed at once.
class Camera {
 public:
  static constexpr float kReferenceHalfHeight = 5.0f;

  explicit Camera(Scene& scene) : scene_(&scene) {}

  Vec3 Position() const { return position_; }
  void SetPosition(Vec3 p) { position_ = p; }
  // Half the visible height at the 9:16 reference; the width follows from it.
  float ReferenceHalfHeight() const { return referenceHalfHeight_; }
  void SetReferenceHalfHeight(float h) { referenceHalfHeight_ = h; }

  float PixelsPerUnit() const;
  // Half the visible world height and width on the current screen.
  float HalfHeight() const;
  float HalfWidth() const;
  // The world y of the screen's safe area's lower and upper edges (Screen::SafeArea):
  // -HalfHeight() and HalfHeight() around the camera's centre without insets.
  float SafeBottom() const;
  float SafeTop() const;

  Vec3 ScreenToWorld(Vec3 screenPxAndDepth) const;
  Vec2 WorldToScreen(Vec3 world) const;

 private:
  Vec2 ScreenSize() const;

  Scene* scene_;
  Vec3 position_{0.0f, 0.0f, -10.0f};
  float referenceHalfHeight_ = kReferenceHalfHeight;
};

}  // namespace engine

/*
 * Converts between reference-screen pixels and world units for an orthographic view. The
 * conversions and half extents share one scale, PixelsPerUnit, and one size, ScreenSize, both
 * computed afresh at each call, and the safe edges go through ScreenToWorld.
 */
#include "platform/render/Camera.h"

#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"

namespace engine {

Vec2 Camera::ScreenSize() const {
  if (const Screen* s = scene_->Find<Screen>()) return s->ReferenceSize();
  return {ScreenMapping::kReferenceWidth, ScreenMapping::kReferenceHeight};
}

float Camera::PixelsPerUnit() const {
  // Divides by the fixed reference height, not the current one, so a taller screen shows more
  // world at the same scale. The half height must not be zero.
  return ScreenMapping::kReferenceHeight * 0.5f / referenceHalfHeight_;
}

float Camera::HalfHeight() const {
  // A screen 2400 reference pixels high at 192 per unit gives 1200 / 192 = 6.25.
  return ScreenSize().y * 0.5f / PixelsPerUnit();
}

float Camera::HalfWidth() const {
  return ScreenSize().x * 0.5f / PixelsPerUnit();
}

float Camera::SafeBottom() const {
  const Screen* s = scene_->Find<Screen>();
  return s ? ScreenToWorld({0.0f, s->SafeArea().min.y, 0.0f}).y : position_.y - HalfHeight();
}

float Camera::SafeTop() const {
  const Screen* s = scene_->Find<Screen>();
  return s ? ScreenToWorld({0.0f, s->SafeArea().max.y, 0.0f}).y : position_.y + HalfHeight();
}

Vec3 Camera::ScreenToWorld(Vec3 screen) const {
  const Vec2 size = ScreenSize();
  const float ppu = PixelsPerUnit();
  return {position_.x + (screen.x - size.x * 0.5f) / ppu,
          position_.y + (screen.y - size.y * 0.5f) / ppu, position_.z + screen.z};
}

Vec2 Camera::WorldToScreen(Vec3 world) const {
  const Vec2 size = ScreenSize();
  const float ppu = PixelsPerUnit();
  return {size.x * 0.5f + (world.x - position_.x) * ppu,
          size.y * 0.5f + (world.y - position_.y) * ppu};
}

}  // namespace engine

/*
 * Connects the collider queries to the pointer: a screen position goes through toWorld_ into world
 * units, Physics2D lists the colliders there, and their objects are added to the event system's
 * hit list. The constructor registers the provider by address and the destructor takes it out
 * again.
 */
#include "platform/physics/WorldHitProvider.h"

#include <algorithm>

#include "platform/input/EventSystem.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"

namespace engine {

namespace {
// The main camera's mapping at the reference screen, with the camera at the origin.
constexpr float kPixelsPerUnit =
    ScreenMapping::kReferenceHeight * 0.5f / Camera::kReferenceHalfHeight;
constexpr Vec2 kScreenCentre{ScreenMapping::kReferenceWidth * 0.5f,
                             ScreenMapping::kReferenceHeight * 0.5f};
}  // namespace

Vec2 WorldHitProvider::ReferenceScreenToWorld(Vec2 screenPx) {
  // The centre (540, 960) maps to the origin, and (732, 960), 192 pixels to its right, to (1, 0).
  return (screenPx - kScreenCentre) / kPixelsPerUnit;
}

WorldHitProvider::WorldHitProvider(Scene& scene)
    : physics_(&scene.Get<Physics2D>()),
      events_(&scene.Get<EventSystem>()),
      toWorld_(&WorldHitProvider::ReferenceScreenToWorld) {
  events_->AddProvider(this);
}

WorldHitProvider::~WorldHitProvider() {
  events_->RemoveProvider(this);
}

void WorldHitProvider::SetScreenToWorld(ScreenToWorld toWorld) {
  // Calling an empty std::function throws, so toWorld_ is kept callable.
  toWorld_ =
      toWorld ? std::move(toWorld) : ScreenToWorld(&WorldHitProvider::ReferenceScreenToWorld);
}

void WorldHitProvider::Collect(Vec2 screenPosition, std::vector<GameObject*>& hitsTopmostFirst) {
  // OverlapPointAll appends, so hits of the previous query would otherwise stay in the list.
  found_.clear();
  physics_->OverlapPointAll(toWorld_(screenPosition), found_);
  for (Collider2D* c : found_) {
    GameObject* o = c->Object();
    // An object with several colliders under the point is one hit.
    if (std::find(hitsTopmostFirst.begin(), hitsTopmostFirst.end(), o) == hitsTopmostFirst.end())
      hitsTopmostFirst.push_back(o);
  }
}

// Places the point on the plane z = 0 and succeeds for every position.
bool WorldHitProvider::ToWorld(Vec2 screenPosition, Vec3& world) const {
  const Vec2 p = toWorld_(screenPosition);
  world = Vec3{p.x, p.y, 0.0f};
  return true;
}

}  // namespace engine

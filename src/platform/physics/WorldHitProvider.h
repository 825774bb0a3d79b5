#pragma once

#include <functional>
#include <vector>

#include "platform/input/PointerEvents.h"

namespace engine {

class Collider2D;
class EventSystem;
class Physics2D;
class Scene;

// Puts the world's 2D colliders under the pointer: the world raycaster of the event
// system, asked after the UI. A scene facility (scene.Get<WorldHitProvider>()): making it
// registers it with the scene's event system, and it stays registered for the scene's
// life. The event system is made first if it is not there yet, so it outlives the
// provider; a scene keeps one event system and never replaces it.
//
// Hits are the objects of the enabled colliders under the pointer, topmost first in the
// order of Physics2D (the collider whose object is last in hierarchy order on top).
class WorldHitProvider final : public PointerHitProvider {
 public:
  using ScreenToWorld = std::function<Vec2(Vec2 screenPx)>;

  // The main camera at the reference resolution: 192 pixels to the world unit, the world
  // origin at the centre of the 1080 x 1920 screen.
  static Vec2 ReferenceScreenToWorld(Vec2 screenPx);

  explicit WorldHitProvider(Scene& scene);
  ~WorldHitProvider() override;
  WorldHitProvider(const WorldHitProvider&) = delete;
  WorldHitProvider& operator=(const WorldHitProvider&) = delete;

  // Whoever builds the scene sets the main camera's conversion here; an empty one puts
  // back the reference conversion.
  void SetScreenToWorld(ScreenToWorld toWorld);

  int Priority() const override { return kWorldHitPriority; }
  void Collect(Vec2 screenPosition, std::vector<GameObject*>& hitsTopmostFirst) override;
  bool ToWorld(Vec2 screenPosition, Vec3& world) const override;

 private:
  Physics2D* physics_;
  EventSystem* events_;
  ScreenToWorld toWorld_;
  std::vector<Collider2D*> found_;  // reused between queries
};

}  // namespace engine

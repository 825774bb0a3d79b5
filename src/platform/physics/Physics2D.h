#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Ref.h"

namespace engine {

class Collider2D;
class Scene;

// What a 2D query found. The collider is the scene's; keep it only for the length of the
// call that asked (or keep a Ref).
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point{};
  float distance = 0.0f;
};

// The scene's 2D queries over its colliders (a scene facility: scene.Get<Physics2D>()).
// Colliders register themselves when they are created; only enabled colliders on active
// objects answer. Where several colliders answer equally, the one whose object comes last
// in hierarchy order wins (the one built later, further down the tree: the one drawn on
// top when sorting orders agree), and on one object the later component.
class Physics2D {
 public:
  static constexpr float kNoLimit = std::numeric_limits<float>::infinity();

  explicit Physics2D(Scene& scene);

  // A ray from `origin`. A zero direction makes it a point query: the topmost collider
  // under the point, hit at the point itself. Otherwise the first collider the ray meets
  // within maxDistance (a ray starting inside one meets it at once).
  std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction = {},
                                      float maxDistance = kNoLimit);
  // The topmost collider under the point, or null.
  Collider2D* OverlapPoint(Vec2 point);
  // Every collider under the point, topmost first.
  void OverlapPointAll(Vec2 point, std::vector<Collider2D*>& topmostFirst);

  std::size_t ColliderCount();

 private:
  friend class Collider2D;
  void Register(Collider2D* collider);
  // Forgets the colliders that have been destroyed.
  void Prune();

  // What a query found, with its place in hierarchy order (a path of sibling indices kept
  // in pathData_). Both lists are reused by every query, so a query allocates nothing once
  // they have grown to the scene's needs.
  struct Found {
    Collider2D* collider;
    float distance;
    int component;  // its place among its object's components
    std::size_t pathBegin;
    std::size_t pathLength;
  };
  void ClearFound();
  void AddFound(Collider2D* collider, float distance);
  void SortTopmostFirst();

  std::vector<Ref<Collider2D>> colliders_;  // weak: the objects own their colliders
  std::vector<Found> found_;
  std::vector<int> pathData_;
};

}  // namespace engine

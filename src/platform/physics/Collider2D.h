#pragma once

#include <optional>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace engine {

// An axis-aligned box in world units.
struct Bounds2D {
  Vec2 min{};
  Vec2 max{};
  Vec2 Center() const { return (min + max) * 0.5f; }
};

// The x/y part of an object's world transform: the plane the 2D queries work in.
struct Transform2D {
  Vec2 cx{1, 0};
  Vec2 cy{0, 1};
  Vec2 t{};

  Vec2 Apply(Vec2 p) const { return cx * p.x + cy * p.y + t; }
  Vec2 ApplyVector(Vec2 v) const { return cx * v.x + cy * v.y; }
  float Determinant() const { return cx.x * cy.y - cy.x * cx.y; }
  // The inverse; nothing when the transform squashes the plane (a zero scale).
  std::optional<Transform2D> Inverse() const;
};

// A 2D hit area on a world object, in the object's local units, following its world
// transform (position, rotation, scale; a mirrored scale mirrors it). An object squashed
// flat by a zero scale has no area. Colliders take part in the scene's Physics2D queries
// and, through the world hit provider, in the pointer events, while they are enabled and
// their object is active; a collider switched off lets the pointer through.
class Collider2D : public Component {
 public:
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // Enabled, alive, and on an object active in the hierarchy.
  bool IsQueryable() const;

  // The shape's centre in the object's local units.
  Vec2 Offset{};

  bool OverlapPoint(Vec2 world) const;
  // The distance along a ray (unit direction) at which it first meets the shape, 0 when
  // it starts inside, or nothing within maxDistance.
  std::optional<float> RayEntry(Vec2 origin, Vec2 unitDirection, float maxDistance) const;
  Bounds2D WorldBounds() const;
  Vec2 WorldCenter() const;

 protected:
  void OnCreated() override;

  Transform2D WorldTransform2D() const;
  virtual bool ContainsLocal(Vec2 local) const = 0;
  // The smallest t in [0, maxT] with origin + t * direction on or in the shape (local
  // units, direction not normalised).
  virtual std::optional<float> EntryLocal(Vec2 origin, Vec2 direction, float maxT) const = 0;
  virtual Bounds2D BoundsUnder(const Transform2D& world) const = 0;

 private:
  bool enabled_ = true;
};

// A rectangle of Size (full width and height) around Offset, turned with its object.
class BoxCollider2D final : public Collider2D {
 public:
  Vec2 Size{1.0f, 1.0f};

 protected:
  bool ContainsLocal(Vec2 local) const override;
  std::optional<float> EntryLocal(Vec2 origin, Vec2 direction, float maxT) const override;
  Bounds2D BoundsUnder(const Transform2D& world) const override;
};

// A disc of Radius around Offset. It is tested in the object's local space, so an object
// scaled unevenly makes it an ellipse, as the object's picture is drawn.
class CircleCollider2D final : public Collider2D {
 public:
  float Radius = 0.5f;

 protected:
  bool ContainsLocal(Vec2 local) const override;
  std::optional<float> EntryLocal(Vec2 origin, Vec2 direction, float maxT) const override;
  Bounds2D BoundsUnder(const Transform2D& world) const override;
};

}  // namespace engine

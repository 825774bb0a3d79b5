/*
 * Answers point, ray and bounds questions about shapes that are defined in an object's local
 * units. The base class inverts the object's world transform, carries the point or ray into local
 * space and leaves the test to the shape's ContainsLocal or EntryLocal; bounds go the other way,
 * from local shape to world box. A transform that cannot be inverted ends a point or ray query as
 * a miss.
 */
#include "platform/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Physics2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace engine {

namespace {

// Below this a scale counts as flat: nothing can be hit on it.
constexpr float kFlat = 1e-12f;
// The box compares one direction component with this, the circle the squared length of the
// direction.
constexpr float kParallel = 1e-12f;

float Dot2(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}

}  // namespace

std::optional<Transform2D> Transform2D::Inverse() const {
  const float det = Determinant();
  // Written as a negated comparison so that a NaN determinant is refused too.
  if (!(std::fabs(det) > kFlat)) return std::nullopt;
  const float s = 1.0f / det;
  Transform2D inv;
  inv.cx = Vec2{cy.y, -cx.y} * s;
  inv.cy = Vec2{-cy.x, cx.x} * s;
  // The translation is undone after the linear part, so it must pass through the inverse axes: x'
  // = 2x + 10 inverts to a scale of 0.5 and a translation of -5. The axes must be set before this
  // line.
  inv.t = -inv.ApplyVector(t);
  return inv;
}

bool Collider2D::IsQueryable() const {
  return enabled_ && IsActiveAndAlive();
}

void Collider2D::OnCreated() {
  // Registration happens once, at creation. Enabling and disabling do not touch the list; queries
  // ask IsQueryable each time.
  GetScene().Get<Physics2D>().Register(this);
}

Transform2D Collider2D::WorldTransform2D() const {
  const Affine m = Object()->WorldMatrix();
  return Transform2D{m.cx.XY(), m.cy.XY(), m.t.XY()};
}

bool Collider2D::OverlapPoint(Vec2 world) const {
  const auto inv = WorldTransform2D().Inverse();
  return inv && ContainsLocal(inv->Apply(world));
}

std::optional<float> Collider2D::RayEntry(Vec2 origin, Vec2 unitDirection,
                                          float maxDistance) const {
  const auto inv = WorldTransform2D().Inverse();
  if (!inv) return std::nullopt;
  // The map is affine, so the ray's parameter is the same in local and in world units.
  return EntryLocal(inv->Apply(origin), inv->ApplyVector(unitDirection), maxDistance);
}

Bounds2D Collider2D::WorldBounds() const {
  return BoundsUnder(WorldTransform2D());
}

Vec2 Collider2D::WorldCenter() const {
  return WorldTransform2D().Apply(Offset);
}

bool BoxCollider2D::ContainsLocal(Vec2 local) const {
  const Vec2 d = local - Offset;
  // Points on the edge count as inside, and a negative Size acts like its absolute value.
  return std::fabs(d.x) <= std::fabs(Size.x) * 0.5f && std::fabs(d.y) <= std::fabs(Size.y) * 0.5f;
}

std::optional<float> BoxCollider2D::EntryLocal(Vec2 origin, Vec2 direction, float maxT) const {
  const Vec2 half{std::fabs(Size.x) * 0.5f, std::fabs(Size.y) * 0.5f};
  const float o[2] = {origin.x - Offset.x, origin.y - Offset.y};
  const float d[2] = {direction.x, direction.y};
  const float h[2] = {half.x, half.y};
  float lo = 0.0f;
  float hi = maxT;
  for (int i = 0; i < 2; ++i) {
    // A ray parallel to this pair of sides never crosses them, and dividing by its component could
    // give infinity or NaN. It misses if it runs outside the pair; otherwise the other axis
    // decides.
    if (std::fabs(d[i]) < kParallel) {
      if (std::fabs(o[i]) > h[i]) return std::nullopt;
      continue;
    }
    // Each axis gives the stretch of t spent between two opposite sides, and the ray is in the box
    // where the stretches overlap. With a half width of 0.5, a start at x = -2 and direction 1,
    // the stretch is 1.5 to 2.5. The swap handles a ray going the negative way. As lo begins at 0,
    // a start inside returns 0.
    float t1 = (-h[i] - o[i]) / d[i];
    float t2 = (h[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    lo = std::max(lo, t1);
    hi = std::min(hi, t2);
    if (lo > hi) return std::nullopt;
  }
  return lo;
}

// All four corners are needed because rotation can make any of them the extreme one.
Bounds2D BoxCollider2D::BoundsUnder(const Transform2D& world) const {
  const Vec2 half{Size.x * 0.5f, Size.y * 0.5f};
  Bounds2D b{world.Apply(Offset), world.Apply(Offset)};
  for (const Vec2 corner : {Vec2{-half.x, -half.y}, Vec2{half.x, -half.y}, Vec2{-half.x, half.y},
                            Vec2{half.x, half.y}}) {
    const Vec2 p = world.Apply(Offset + corner);
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  return b;
}

bool CircleCollider2D::ContainsLocal(Vec2 local) const {
  const Vec2 d = local - Offset;
  return Dot2(d, d) <= Radius * Radius;
}

std::optional<float> CircleCollider2D::EntryLocal(Vec2 origin, Vec2 direction, float maxT) const {
  const Vec2 f = origin - Offset;
  const float c = Dot2(f, f) - Radius * Radius;
  // Past this line c is positive, so the two roots of the quadratic below have the same sign.
  if (c <= 0.0f) return 0.0f;
  const float a = Dot2(direction, direction);
  if (a < kParallel) return std::nullopt;
  const float b = 2.0f * Dot2(f, direction);
  // With radius 0.5, a start at (-2, 0) and direction (1, 0): c = 3.75, b = -4, disc = 1, and the
  // entry is t = 1.5. A negative disc means the line misses the circle.
  const float disc = b * b - 4.0f * a * c;
  if (disc < 0.0f) return std::nullopt;
  // Starting outside, both meeting points lie on the same side: the nearer is the entry.
  const float t = (-b - std::sqrt(disc)) / (2.0f * a);
  if (t < 0.0f || t > maxT) return std::nullopt;
  return t;
}

Bounds2D CircleCollider2D::BoundsUnder(const Transform2D& world) const {
  // The ellipse's half extents along x and y: the lengths of the rows of its linear part.
  const float r = std::fabs(Radius);
  // With axes (0, 3) and (-1, 0), a quarter turn with scales 3 and 1, this gives half extents of r
  // and 3r.
  const Vec2 half{r * std::sqrt(world.cx.x * world.cx.x + world.cy.x * world.cy.x),
                  r * std::sqrt(world.cx.y * world.cx.y + world.cy.y * world.cy.y)};
  const Vec2 c = world.Apply(Offset);
  return {c - half, c + half};
}

}  // namespace engine

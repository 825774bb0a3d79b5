/*
 * Runs queries by testing every registered collider in turn and collecting the hits in found_,
 * with their hierarchy paths packed end to end in pathData_. Each query clears both lists, adds
 * its hits through AddFound and sorts them; Raycast then takes the front one and OverlapPointAll
 * hands out all of them. The lists are shared members, so one query must finish before the next
 * begins.
 */
#include "platform/physics/Physics2D.h"

#include <algorithm>

#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace engine {

namespace {

// Where a collider stands in hierarchy order: the sibling indices from its root down to its
// object, then its place among that object's components. Comparing the paths
// lexicographically compares places in a depth-first walk of the scene (an ancestor's path
// is a prefix of its descendants', so it comes first).
int ComponentIndex(const Collider2D* c) {
  const auto& comps = c->Object()->Components();
  const auto it = std::find_if(comps.begin(), comps.end(),
                               [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  return static_cast<int>(it - comps.begin());
}

}  // namespace

// The walk goes from the object up to its root, so the indices arrive backwards and only the new
// tail is reversed. An object with sibling index 2 under a root with index 1 pushes 2, 1 and
// stores 1, 2. The path is kept as an offset and a length because pathData_ may reallocate as it
// grows, which would leave iterators dangling.
void Physics2D::AddFound(Collider2D* c, float distance) {
  Found f{c, distance, ComponentIndex(c), pathData_.size(), 0};
  for (const GameObject* o = c->Object(); o != nullptr; o = o->Parent())
    pathData_.push_back(o->SiblingIndex());
  f.pathLength = pathData_.size() - f.pathBegin;
  std::reverse(pathData_.begin() + static_cast<std::ptrdiff_t>(f.pathBegin), pathData_.end());
  found_.push_back(f);
}

void Physics2D::SortTopmostFirst() {
  // Nearest first; at equal distance the later in hierarchy order first.
  const auto later = [this](const Found& a, const Found& b) {
    const auto pa = pathData_.begin() + static_cast<std::ptrdiff_t>(a.pathBegin);
    const auto pb = pathData_.begin() + static_cast<std::ptrdiff_t>(b.pathBegin);
    const auto ea = pa + static_cast<std::ptrdiff_t>(a.pathLength);
    const auto eb = pb + static_cast<std::ptrdiff_t>(b.pathLength);
    // The arguments are swapped on purpose: b's path being smaller means a comes later and sorts
    // first. So a child with path 1, 2 goes ahead of its parent with path 1. Equal paths mean the
    // same object, and the component index decides.
    if (std::lexicographical_compare(pb, eb, pa, ea)) return true;
    if (std::lexicographical_compare(pa, ea, pb, eb)) return false;
    return a.component > b.component;
  };
  std::sort(found_.begin(), found_.end(), [&](const Found& a, const Found& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return later(a, b);
  });
}

void Physics2D::ClearFound() {
  // Both lists go together, since the entries of one hold offsets into the other.
  found_.clear();
  pathData_.clear();
}

Physics2D::Physics2D(Scene& /*scene*/) {}

void Physics2D::Register(Collider2D* collider) {
  colliders_.emplace_back(collider);
}

void Physics2D::Prune() {
  // Colliders do not unregister when they are destroyed; their references turn null and are swept
  // out here before a query or a count.
  std::erase_if(colliders_, [](const Ref<Collider2D>& r) { return r.Get() == nullptr; });
}

std::size_t Physics2D::ColliderCount() {
  Prune();
  return colliders_.size();
}

std::optional<RaycastHit2D> Physics2D::Raycast(Vec2 origin, Vec2 direction, float maxDistance) {
  Prune();
  const float length = direction.Length();
  // The negated comparison sends a NaN length to the point query as well, so the division below
  // sees no zero or NaN length.
  const bool pointQuery = !(length > 1e-12f);
  // Scaling to unit length makes the ray's parameter a world distance: direction (3, 0) with
  // maxDistance 5 reaches 5 units, not 15.
  const Vec2 unit = pointQuery ? Vec2{} : direction / length;
  ClearFound();
  for (const Ref<Collider2D>& ref : colliders_) {
    Collider2D* c = ref.Get();
    if (c == nullptr || !c->IsQueryable()) continue;
    if (pointQuery) {
      // Point hits share distance 0, so hierarchy order alone ranks them; maxDistance plays no
      // part.
      if (c->OverlapPoint(origin)) AddFound(c, 0.0f);
    } else if (const auto t = c->RayEntry(origin, unit, maxDistance)) {
      AddFound(c, *t);
    }
  }
  if (found_.empty()) return std::nullopt;
  SortTopmostFirst();
  const Found& best = found_.front();
  return RaycastHit2D{best.collider, origin + unit * best.distance, best.distance};
}

Collider2D* Physics2D::OverlapPoint(Vec2 point) {
  const auto hit = Raycast(point);
  return hit ? hit->collider : nullptr;
}

// Appends to the caller's list without clearing it, so a caller that reuses a list must empty it
// first.
void Physics2D::OverlapPointAll(Vec2 point, std::vector<Collider2D*>& topmostFirst) {
  Prune();
  ClearFound();
  for (const Ref<Collider2D>& ref : colliders_) {
    Collider2D* c = ref.Get();
    if (c != nullptr && c->IsQueryable() && c->OverlapPoint(point)) AddFound(c, 0.0f);
  }
  SortTopmostFirst();
  for (const Found& f : found_)
    topmostFirst.push_back(f.collider);
}

}  // namespace engine

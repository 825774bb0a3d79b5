#include "platform/physics/Physics2D.h"

#include <algorithm>

#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace engine {

namespace {

// Where a collider stands in hierarchy order: the sibling indices from its root down to
// its object, then its place among that object's components. Comparing the paths
// lexicographically compares places in a depth-first walk of the scene (an ancestor's
// path is a prefix of its descendants', so it comes first).
struct OrderKey {
  std::vector<int> path;
  int component = 0;

  explicit OrderKey(const Collider2D* c) {
    for (const GameObject* o = c->Object(); o != nullptr; o = o->Parent())
      path.push_back(o->SiblingIndex());
    std::reverse(path.begin(), path.end());
    const auto& comps = c->Object()->Components();
    const auto it = std::find_if(comps.begin(), comps.end(),
                                 [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    component = static_cast<int>(it - comps.begin());
  }
  bool operator>(const OrderKey& o) const {
    if (path != o.path) return path > o.path;
    return component > o.component;
  }
};

struct Candidate {
  Collider2D* collider;
  float distance;
  OrderKey key;
};

// Nearest first; at equal distance the later in hierarchy order first.
void SortTopmostFirst(std::vector<Candidate>& found) {
  std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.key > b.key;
  });
}

}  // namespace

Physics2D::Physics2D(Scene& /*scene*/) {}

void Physics2D::Register(Collider2D* collider) {
  colliders_.emplace_back(collider);
}

void Physics2D::Prune() {
  std::erase_if(colliders_, [](const Ref<Collider2D>& r) { return r.Get() == nullptr; });
}

std::size_t Physics2D::ColliderCount() {
  Prune();
  return colliders_.size();
}

std::optional<RaycastHit2D> Physics2D::Raycast(Vec2 origin, Vec2 direction, float maxDistance) {
  Prune();
  const float length = direction.Length();
  const bool pointQuery = !(length > 1e-12f);
  const Vec2 unit = pointQuery ? Vec2{} : direction / length;
  std::vector<Candidate> found;
  for (const Ref<Collider2D>& ref : colliders_) {
    Collider2D* c = ref.Get();
    if (c == nullptr || !c->IsQueryable()) continue;
    if (pointQuery) {
      if (c->OverlapPoint(origin)) found.push_back({c, 0.0f, OrderKey(c)});
    } else if (const auto t = c->RayEntry(origin, unit, maxDistance)) {
      found.push_back({c, *t, OrderKey(c)});
    }
  }
  if (found.empty()) return std::nullopt;
  SortTopmostFirst(found);
  const Candidate& best = found.front();
  return RaycastHit2D{best.collider, origin + unit * best.distance, best.distance};
}

Collider2D* Physics2D::OverlapPoint(Vec2 point) {
  const auto hit = Raycast(point);
  return hit ? hit->collider : nullptr;
}

void Physics2D::OverlapPointAll(Vec2 point, std::vector<Collider2D*>& topmostFirst) {
  Prune();
  std::vector<Candidate> found;
  for (const Ref<Collider2D>& ref : colliders_) {
    Collider2D* c = ref.Get();
    if (c != nullptr && c->IsQueryable() && c->OverlapPoint(point))
      found.push_back({c, 0.0f, OrderKey(c)});
  }
  SortTopmostFirst(found);
  for (const Candidate& f : found)
    topmostFirst.push_back(f.collider);
}

}  // namespace engine

#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiRaycaster.h"

namespace engine {

namespace {

// The depth of an object below its root.
int Depth(const GameObject* o) {
  int d = 0;
  for (const GameObject* p = o->Parent(); p; p = p->Parent())
    ++d;
  return d;
}

// Whether `a` comes before `b` in hierarchy order (a parent before its children, siblings
// in order, roots in the scene's order).
bool HierarchyBefore(const GameObject* a, const GameObject* b) {
  if (a == b) return false;
  int da = Depth(a), db = Depth(b);
  const GameObject* x = a;
  const GameObject* y = b;
  while (da > db) {
    x = x->Parent();
    --da;
  }
  while (db > da) {
    y = y->Parent();
    --db;
  }
  if (x == y) return x == a;  // one is the other's ancestor: the ancestor first
  while (x->Parent() != y->Parent()) {
    x = x->Parent();
    y = y->Parent();
  }
  const GameObject* parent = x->Parent();
  const auto& siblings = parent ? parent->Children() : x->GetScene().Roots();
  for (const GameObject* s : siblings) {
    if (s == x) return true;
    if (s == y) return false;
  }
  return false;
}

bool DrawsBefore(const Canvas* a, const Canvas* b) {
  if (a->SortOrder() != b->SortOrder()) return a->SortOrder() < b->SortOrder();
  return HierarchyBefore(a->Object(), b->Object());
}

}  // namespace

void CanvasList::Add(Canvas* canvas) {
  if (std::find(all_.begin(), all_.end(), canvas) == all_.end()) all_.push_back(canvas);
}

void CanvasList::Remove(Canvas* canvas) {
  std::erase(all_, canvas);
}

void Canvas::OnCreated() {
  GetScene().Get<UiRaycaster>();
  GetScene().Get<CanvasList>().Add(this);
}

void Canvas::OnDestroyed() {
  if (auto* list = GetScene().Find<CanvasList>()) list->Remove(this);
}

void Canvas::CollectInDrawOrder(Scene& scene, std::vector<Canvas*>& out) {
  out.clear();
  const CanvasList* list = scene.Find<CanvasList>();
  if (!list) return;
  for (Canvas* c : list->All()) {
    const GameObject* o = c->Object();
    if (!c->IsDestroyed() && o && !o->IsDestroyed() && o->ActiveInHierarchy()) out.push_back(c);
  }
  // Insertion sort allocates nothing; there are a few canvases.
  for (std::size_t i = 1; i < out.size(); ++i) {
    Canvas* c = out[i];
    std::size_t j = i;
    while (j > 0 && DrawsBefore(c, out[j - 1])) {
      out[j] = out[j - 1];
      --j;
    }
    out[j] = c;
  }
}

}  // namespace engine

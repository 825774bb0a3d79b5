#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiRaycaster.h"

namespace engine {

namespace {

void Collect(GameObject* o, std::vector<Canvas*>& out) {
  if (!o->ActiveInHierarchy() || o->IsDestroyed()) return;
  if (auto* c = o->GetComponent<Canvas>()) out.push_back(c);
  for (GameObject* child : o->Children())
    Collect(child, out);
}

}  // namespace

void Canvas::OnCreated() {
  GetScene().Get<UiRaycaster>();
}

void Canvas::CollectInDrawOrder(Scene& scene, std::vector<Canvas*>& out) {
  out.clear();
  for (GameObject* root : scene.Roots())
    Collect(root, out);
  // Insertion sort keeps ties in hierarchy order and allocates nothing; there are a few
  // canvases.
  for (std::size_t i = 1; i < out.size(); ++i) {
    Canvas* c = out[i];
    std::size_t j = i;
    while (j > 0 && out[j - 1]->SortOrder() > c->SortOrder()) {
      out[j] = out[j - 1];
      --j;
    }
    out[j] = c;
  }
}

}  // namespace engine

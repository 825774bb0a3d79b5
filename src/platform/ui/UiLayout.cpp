/*
 * Refreshes rectangles and layout groups from parent to child, stopping at a null, destroyed or
 * inactive object.
 */
#include "platform/ui/UiLayout.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void RefreshUiObject(GameObject* object) {
  // The object's own rectangle goes first, so its group places children against the current size.
  if (auto* rt = object->GetComponent<RectTransform>()) rt->Refresh();
  if (auto* group = object->GetComponent<HorizontalLayoutGroup>()) group->Apply();
}

void RefreshUiTree(GameObject* root) {
  if (!root || root->IsDestroyed() || !root->ActiveInHierarchy()) return;
  RefreshUiObject(root);
  for (GameObject* child : root->Children())
    RefreshUiTree(child);
}

}  // namespace engine

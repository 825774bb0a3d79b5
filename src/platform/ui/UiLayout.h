#pragma once

namespace engine {

class GameObject;

// Brings one UI object up to date before a walk looks at it or its children: its
// rectangle follows its parent's size, and a layout group places its children. The walks
// (drawing, touching) call it parent first.
void RefreshUiObject(GameObject* object);
// The same for a whole subtree, active parts only.
void RefreshUiTree(GameObject* root);

}  // namespace engine

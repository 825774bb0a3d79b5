/*
 * Registers the scene's GameManager; a refused duplicate has its object destroyed.
 */
#include "game/flow/GameManager.h"

#include "platform/scene/Scene.h"

namespace toyswap {

void GameManager::OnCreated() {
  if (!instance.TryRegister(this)) GetScene().Destroy(Object());
}

}  // namespace toyswap

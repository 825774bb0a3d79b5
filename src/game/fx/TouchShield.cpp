/*
 * Runs a countdown that Raise fills and OnFrame drains; the sheet is switched on by the first and
 * off on the frame the time runs out.
 */
#include "game/fx/TouchShield.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace toyswap {

void TouchShield::OnCreated() {
  // When the slot refuses this one, its whole object goes, not just the component.
  if (!instance.TryRegister(this)) GetScene().Destroy(Object());
}

void TouchShield::Raise(float seconds) {
  left_ = std::max(left_, seconds);
  if (engine::GameObject* shield = Shield.Get()) shield->SetActive(true);
}

void TouchShield::OnFrame(float dt) {
  if (left_ <= 0.0f) return;
  left_ -= dt;
  if (left_ > 0.0f) return;
  left_ = 0.0f;
  if (engine::GameObject* shield = Shield.Get()) shield->SetActive(false);
}

void ShieldTouches() {
  if (TouchShield* shield = TouchShield::Instance()) shield->Raise();
}

}  // namespace toyswap

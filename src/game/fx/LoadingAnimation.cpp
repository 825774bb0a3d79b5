#include "game/fx/LoadingAnimation.h"

#include <cmath>

#include "platform/scene/GameObject.h"

namespace toyswap {

void LoadingAnimation::OnFrame(float dt) {
  engine::GameObject* self = Object();
  engine::Vec3 euler = self->LocalEuler();
  // Kept within one turn, so a spinner that runs for hours loses no precision.
  euler.z = std::fmod(euler.z + Speed * dt, 360.0f);
  self->SetLocalEuler(euler);
}

}  // namespace toyswap

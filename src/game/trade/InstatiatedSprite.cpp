#include "game/trade/InstatiatedSprite.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TransformTweens.h"

namespace toyswap {
namespace {
constexpr float kTableLowerLine = 1.1f;  // world y the player's toys are raised to
}

void InstatiatedSprite::InitiateItem(engine::SpriteHandle sprite, int Layer, std::string ID) {
  MyID = std::move(ID);
  if (engine::SpriteRenderer* mine = Mine.Get()) {
    mine->SetSortingOrder(Layer);
    mine->SetSprite(sprite);
  }
  if (engine::SpriteRenderer* shadow = MyShadow.Get()) {
    shadow->SetSortingOrder(Layer - 1);
    shadow->SetSprite(std::move(sprite));
  }
}

void InstatiatedSprite::OnStart() {
  engine::GameObject* self = Object();
  if (self->Position().y < kTableLowerLine) engine::TweenMoveY(self, kTableLowerLine, 0.1f);
  engine::PunchScale(self, {0.012f, 0.012f, 0.0f}, 0.45f, 10, 1.0f);
}

}  // namespace toyswap

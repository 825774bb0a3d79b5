/*
 * Answers a touch on a table button at once with movement and sound, then passes the button's
 * action to the trade table, if there is one.
 */
#include "game/trade/ClickedSpriteButton.h"

#include "game/fx/AudioManager.h"
#include "game/fx/SoundNames.h"
#include "game/trade/TradeTableManager.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TransformTweens.h"

namespace toyswap {

void ClickedSpriteButton::OnCreated() {
  // Read once, before a press can move the button; ShowPress measures each sink from it, so a rest
  // y of -0.5 sinks to -0.57.
  restY_ = Object()->LocalPosition().y;
}

void ClickedSpriteButton::ShowPress() {
  engine::GameObject* self = Object();
  // A spring still running would go on writing the local y and fight the new sink.
  springBack_.Kill();
  const engine::Vec3 at = self->LocalPosition();
  self->SetLocalPosition({at.x, restY_ - kSink, at.z});
  springBack_ = engine::TweenLocalMoveY(self, restY_, kSpringBack).SetEase(engine::Ease::OutBack);
  if (AudioManager* audio = AudioManager::Instance()) audio->Shot(sound::kPress);
}

void ClickedSpriteButton::OnPointerDown(const engine::PointerEvent& /*e*/) {
  ShowPress();
  TradeTableManager* table = TradeTableManager::Instance();
  if (!table) return;
  switch (WhatAmI) {
    case ButtonType::AddMore:
      table->AddMore(Object());
      break;
    case ButtonType::InitiateTrade:
      table->InitiateTrade(Object());
      break;
    case ButtonType::CancelTrade:
      table->CancelTrade(Object());
      break;
  }
}

}  // namespace toyswap

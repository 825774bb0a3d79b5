#pragma once

#include <cstdint>

#include "platform/input/PointerEvents.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace toyswap {

// One of the player's three table buttons: a touch going down on the button's collider
// asks the trade table for the action the button stands for, with the button itself as
// the place the player's hand presses. The table's guards decide whether anything happens.
//
// The touch itself is answered in its own frame, whatever the table decides: the button
// sinks into the table and springs back, and plays "Press". The sinking moves the button's
// local y only (the hand's press punches its scale), always from its rest place, so fast
// taps never leave it lower.
class ClickedSpriteButton : public engine::Component, public engine::IPointerDownHandler {
 public:
  enum class ButtonType : std::int32_t { AddMore = 0, InitiateTrade = 1, CancelTrade = 2 };
  static constexpr float kSink = 0.07f;        // world units down, at once
  static constexpr float kSpringBack = 0.18f;  // seconds back to rest

  ButtonType WhatAmI = ButtonType::AddMore;

  void OnPointerDown(const engine::PointerEvent& e) override;

  // The answer to the touch: the sinking and the sound.
  void ShowPress();
  float RestY() const { return restY_; }

 protected:
  void OnCreated() override;

 private:
  float restY_ = 0.0f;
  engine::Tween springBack_;
};

}  // namespace toyswap

#pragma once

#include <cstdint>

#include "platform/input/PointerEvents.h"
#include "platform/scene/Component.h"

namespace toyswap {

// One of the player's three table buttons: a touch going down on the button's collider
// asks the trade table for the action the button stands for, with the button itself as
// the place the player's hand presses. The table's guards decide whether anything happens.
class ClickedSpriteButton : public engine::Component, public engine::IPointerDownHandler {
 public:
  enum class ButtonType : std::int32_t { AddMore = 0, InitiateTrade = 1, CancelTrade = 2 };

  ButtonType WhatAmI = ButtonType::AddMore;

  void OnPointerDown(const engine::PointerEvent& e) override;
};

}  // namespace toyswap

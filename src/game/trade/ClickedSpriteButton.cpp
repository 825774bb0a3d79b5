/*
 * Maps a touch to one call on the trade table manager, passing the button's own object along; a
 * touch with no manager present is dropped.
 */
#include "game/trade/ClickedSpriteButton.h"

#include "game/trade/TradeTableManager.h"

namespace toyswap {

void ClickedSpriteButton::OnPointerDown(const engine::PointerEvent& /*e*/) {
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

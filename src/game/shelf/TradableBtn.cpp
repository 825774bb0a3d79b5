#include "game/shelf/TradableBtn.h"

#include <algorithm>

#include "game/economy/PriceManager.h"
#include "game/flow/ViewManager.h"
#include "game/fx/TutorialHint.h"
#include "game/shelf/ShelfButtonParts.h"
#include "game/trade/InstatiatedSprite.h"
#include "game/trade/TableLayout.h"
#include "game/trade/TableReaction.h"
#include "game/trade/TradeTableManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace toyswap {
namespace {
constexpr float kHopIntoPlace = 0.1f;  // seconds
}  // namespace

void TradableBtn::ConfigureButton(const TradableScriptable* Tr, std::int32_t OwnedAmount,
                                  bool first) {
  // One subscription per button: RefreshButton passes false, otherwise every refresh would add a
  // listener and a single tap would run ClickedButton several times.
  if (first) shelf::ListenToClick(this, &TradableBtn::ClickedButton);
  if (!Tr) return;
  MyData = Tr;
  SpriteRep = Tr->TradableSprite;
  shelf::ShowPicture(Tr->TradableSprite, {&StandingImage, &DraggableImage, &DraggableShadow});
  MyID = toyswap::ItemId(*Tr);
  switch (Tr->Lock) {
    case LockType::None:
    case LockType::Ads:
    case LockType::Coins:
      break;
    default:
      return;  // an unknown lock leaves the face as it is
  }
  if (OwnedAmount >= 1) {
    shelf::Show(LockIndicator, false);
    shelf::Show(PriceLock, false);
    shelf::Show(CountNotification, true);
    if (engine::Text* t = HasAmountText.Get()) t->SetText(std::to_string(OwnedAmount));
  } else {
    shelf::ShowForSale(*this, Tr->Price, "GET " + std::to_string(Tr->AmountAwarded));
  }
}

void TradableBtn::RefreshButton() {
  const PriceManager* pm = PriceManager::Instance();
  if (!pm) return;
  ConfigureButton(MyData, pm->DoesUserOwnItem(MyID), false);
}

bool TradableBtn::CanUse() const {
  const PriceManager* pm = PriceManager::Instance();
  return pm && pm->DoesUserOwnItem(MyID) > 0;
}

void TradableBtn::ClickedButton() {
  PriceManager* pm = PriceManager::Instance();
  if (CanUse() || !pm || !MyData) return;
  // The callback holds a handle instead of this, so a purchase that completes after the button is
  // gone refreshes nothing.
  pm->BuyItem(*MyData, [self = engine::Ref<TradableBtn>(this)] {
    if (TradableBtn* b = self.Get()) b->RefreshButton();
  });
}

void TradableBtn::DropIt(engine::Vec2 Hitpoint, float MaximumHeight) {
  ViewManager* view = ViewManager::Instance();
  engine::GameObject* holder = view ? view->UserHolder.Get() : nullptr;
  if (!holder || !MyData) return;
  TradeTableManager* table = TradeTableManager::Instance();
  // A decided trade takes no more toys: the picture goes back, the count stays.
  if (table && table->IsDecided()) return;
  engine::GameObject* copy =
      GetScene().Instantiate(DropObject, holder, false);  // at the table's scale
  if (!copy) return;
  copy->SetName(MyID);
  // Put down under the finger (never past the line between the halves), the toy hops into
  // the player's room for toys if it is not there already.
  copy->SetPosition({Hitpoint.x, std::min(Hitpoint.y, MaximumHeight), 0.0f});
  const engine::Vec3 place = table_layout::ClampToPile(copy->LocalPosition());
  if (place != copy->LocalPosition()) engine::TweenLocalMove(copy, place, kHopIntoPlace);
  const std::int32_t order = view->GetIncrementLayers();
  if (auto* item = copy->GetComponent<InstatiatedSprite>())
    item->InitiateItem(SpriteRep, order, MyID);
  PlaceLandingStarsOn(*copy);
  TableReaction::Dropped();
  if (PriceManager* pm = PriceManager::Instance()) {
    const std::int32_t left = pm->TradedIdem(MyID);
    if (engine::Text* t = HasAmountText.Get()) t->SetText(std::to_string(left));
  }
  if (table) table->AddUserScore(MyData->TradeScore);
  RefreshButton();
  // The first toy of a trade game wakes the table: the player's buttons can be touched,
  // the hint goes, and the bot answers with a toy of its own.
  if (holder->ChildCount() == 1) {
    view->DisableEnableUserButtons(true);
    // The lesson moves on to the trade button (or goes, if it was not running).
    if (engine::GameObject* finger = view->FingerTutorial.Get()) {
      if (auto* hint = finger->GetComponent<TutorialHint>()) {
        hint->AfterFirstDrop();
      } else {
        finger->SetActive(false);
      }
    }
    if (table) {
      table->BotAddElement();
      table->AnimateBotHand(table->BotAddMoreBtn.Get(), {});
    }
  }
}

}  // namespace toyswap

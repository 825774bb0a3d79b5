#include "game/shelf/TradableBtn.h"

#include <algorithm>

#include "game/economy/PriceManager.h"
#include "game/flow/ViewManager.h"
#include "game/trade/InstatiatedSprite.h"
#include "game/trade/TradeTableManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace toyswap {
namespace {
void ShowObject(const engine::Ref<engine::GameObject>& ref, bool shown) {
  if (engine::GameObject* o = ref.Get()) o->SetActive(shown);
}
}  // namespace

void TradableBtn::ConfigureButton(const TradableScriptable* Tr, std::int32_t OwnedAmount,
                                  bool first) {
  if (!PM) PM = PriceManager::Instance();
  if (first) {
    if (auto* button = Object()->GetComponent<engine::Button>()) {
      button->OnClick.Add([self = engine::Ref<TradableBtn>(this)] {
        if (TradableBtn* b = self.Get()) b->ClickedButton();
      });
    }
  }
  if (!Tr) return;
  MyData = Tr;
  SpriteRep = Tr->TradableSprite;
  for (const auto* image : {&StandingImage, &DraggableImage, &DraggableShadow}) {
    if (engine::Image* i = image->Get()) i->SetSprite(Tr->TradableSprite);
  }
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
    ShowObject(LockIndicator, false);
    ShowObject(PriceLock, false);
    ShowObject(CountNotification, true);
    if (engine::Text* t = HasAmountText.Get()) t->SetText(std::to_string(OwnedAmount));
  } else {
    if (engine::Image* icon = CurrencyIcon.Get()) {
      if (ViewManager* view = ViewManager::Instance()) icon->SetSprite(view->CoinSprite);
    }
    ShowObject(LockIndicator, true);
    ShowObject(PriceLock, true);
    ShowObject(CountNotification, false);
    if (engine::Text* t = PricreText.Get()) t->SetText(std::to_string(Tr->Price));
    if (engine::Text* t = ReceiveText.Get()) t->SetText("GET " + std::to_string(Tr->AmountAwarded));
  }
}

void TradableBtn::RefreshButton() {
  if (!PM) return;
  ConfigureButton(MyData, PM->DoesUserOwnItem(MyID), false);
}

bool TradableBtn::CanUse() const {
  return PM && PM->DoesUserOwnItem(MyID) > 0;
}

void TradableBtn::ClickedButton() {
  if (CanUse() || !PM || !MyData) return;
  PM->BuyItem(*MyData, [self = engine::Ref<TradableBtn>(this)] {
    if (TradableBtn* b = self.Get()) b->RefreshButton();
  });
}

void TradableBtn::DropIt(engine::Vec2 Hitpoint, float MaximumHeight) {
  ViewManager* view = ViewManager::Instance();
  engine::GameObject* holder = view ? view->UserHolder.Get() : nullptr;
  if (!holder || !MyData) return;
  engine::GameObject* copy = GetScene().Instantiate(DropObject, holder, true);
  if (!copy) return;
  copy->SetName(MyID);
  copy->SetPosition({Hitpoint.x, std::min(Hitpoint.y, MaximumHeight), 0.0f});
  const std::int32_t order = view->GetIncrementLayers();
  if (auto* item = copy->GetComponent<InstatiatedSprite>())
    item->InitiateItem(SpriteRep, order, MyID);
  PlaceLandingStars(GetScene(), copy->Position());
  if (PriceManager* pm = PriceManager::Instance()) {
    const std::int32_t left = pm->TradedIdem(MyID);
    if (engine::Text* t = HasAmountText.Get()) t->SetText(std::to_string(left));
  }
  TradeTableManager* table = TradeTableManager::Instance();
  if (table) table->AddUserScore(MyData->TradeScore);
  RefreshButton();
  // The first toy of a trade game wakes the table: the player's buttons can be touched,
  // the hint goes, and the bot answers with a toy of its own.
  if (holder->ChildCount() == 1) {
    view->DisableEnableUserButtons(true);
    if (engine::GameObject* finger = view->FingerTutorial.Get()) finger->SetActive(false);
    if (table) {
      table->BotAddElement();
      table->AnimateBotHand(table->BotAddMoreBtn.Get(), {});
    }
  }
}

}  // namespace toyswap

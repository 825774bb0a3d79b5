/*
 * Fills a shelf button from a toy's record and decides what its tap does. Ownership is asked of
 * the price manager at each tap: an owned toy is placed through the view manager, another goes to
 * purchase. A completed purchase comes back through RefreshButton, which runs the same
 * configuration again with the new count.
 */
#include "game/pop/PopButton.h"

#include "game/economy/PriceManager.h"
#include "game/flow/ViewManager.h"
#include "game/fx/AudioManager.h"
#include "game/fx/SoundNames.h"
#include "game/shelf/ShelfButtonParts.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace toyswap {
void PopButton::ConfigureButton(const TradableScriptable* Tr, std::int32_t OwnedAmount,
                                bool first) {
  // Only the first call registers the click; a refresh passes false, so one tap does not run the
  // handler twice.
  if (first) shelf::ListenToClick(this, &PopButton::ClickedButton);
  if (!Tr) return;
  MyData = Tr;
  shelf::ShowPicture(Tr->TradableSprite, {&StandingImage, &DraggableImage, &DraggableShadow});
  MyID = toyswap::ItemId(*Tr);
  PopToy = Tr->PopPrefab;
  const bool sold = Tr->Lock == LockType::Coins || Tr->Lock == LockType::Ads;
  // A toy for coins or ads with 0 owned goes to the sale view, and with 1 or more it loses its
  // lock. Any other lock type leaves the indicators as they were.
  if (Tr->Lock == LockType::None || (sold && OwnedAmount >= 1)) {
    shelf::Show(LockIndicator, false);
    shelf::Show(PriceLock, false);
    shelf::Show(CountNotification, false);
  } else if (sold) {
    shelf::ShowForSale(*this, Tr->Price, "UNLOCK");
  }
}

void PopButton::RefreshButton() {
  const PriceManager* pm = PriceManager::Instance();
  if (!pm) return;
  ConfigureButton(MyData, pm->DoesUserOwnItem(MyID), false);
}

bool PopButton::CanUse() const {
  const PriceManager* pm = PriceManager::Instance();
  return pm && pm->DoesUserOwnItem(MyID) > 0;
}

void PopButton::ClickedButton() {
  if (CanUse()) {
    if (AudioManager* audio = AudioManager::Instance()) audio->Shot(sound::kPick);
    if (ViewManager* view = ViewManager::Instance()) view->CreateToy(PopToy, MyData);
    return;
  }
  PriceManager* pm = PriceManager::Instance();
  if (!pm || !MyData) return;
  // The purchase plays its own chime.
  pm->BuyItem(*MyData, [self = engine::Ref<PopButton>(this)] {
    if (PopButton* b = self.Get()) b->RefreshButton();
  });
}

}  // namespace toyswap

#pragma once

#include <string>

#include "game/economy/PriceManager.h"
#include "game/flow/ViewManager.h"
#include "game/pop/PopButton.h"
#include "game/shelf/TradableBtn.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

namespace testing_support {

// Every built button of both shelves against the profile: an owned toy shows its count
// badge with the owned count and no lock; a toy for sale shows the lock and the price and
// no badge (a pop-it that needs no purchase shows neither). Empty when all agree, else the
// first button that does not, and how.
inline std::string ShelfFacesDisagree() {
  toyswap::ViewManager* view = toyswap::ViewManager::Instance();
  toyswap::PriceManager* pm = toyswap::PriceManager::Instance();
  if (!view || !pm) return {};
  const auto shown = [](const engine::Ref<engine::GameObject>& o) { return o && o->ActiveSelf(); };
  if (engine::GameObject* shelf = view->ScorllerContent.Get()) {
    for (engine::GameObject* child : shelf->Children()) {
      const auto* b = child->GetComponent<toyswap::TradableBtn>();
      if (!b || !b->Data()) continue;
      const int owned = pm->DoesUserOwnItem(b->ItemId());
      const std::string count = b->HasAmountText ? b->HasAmountText->GetText() : "";
      const bool ownedFace = shown(b->CountNotification) && !shown(b->LockIndicator) &&
                             !shown(b->PriceLock) && count == std::to_string(owned);
      const bool saleFace =
          !shown(b->CountNotification) && shown(b->LockIndicator) && shown(b->PriceLock);
      if (owned >= 1 ? !ownedFace : !saleFace) {
        return b->ItemId() + " owned " + std::to_string(owned) + " but its button shows " +
               (shown(b->CountNotification) ? "the count " + count : std::string("the lock"));
      }
    }
  }
  if (engine::GameObject* shelf = view->PopsScorllerContent.Get()) {
    for (engine::GameObject* child : shelf->Children()) {
      const auto* b = child->GetComponent<toyswap::PopButton>();
      if (!b || b->ItemId().empty()) continue;
      const int owned = pm->DoesUserOwnItem(b->ItemId());
      const toyswap::TradableScriptable* record = nullptr;
      for (const auto* list : {&pm->ShapePops, &pm->AnimalPops, &pm->OtherPops}) {
        for (const toyswap::TradableScriptable* r : *list) {
          if (toyswap::ItemId(*r) == b->ItemId()) record = r;
        }
      }
      if (!record) continue;
      const bool sold =
          record->Lock == toyswap::LockType::Coins || record->Lock == toyswap::LockType::Ads;
      const bool locked = shown(b->LockIndicator) || shown(b->PriceLock);
      if (locked != (sold && owned < 1)) {
        return b->ItemId() + " owned " + std::to_string(owned) + " but its button " +
               (locked ? "shows the lock" : "shows no lock");
      }
    }
  }
  return {};
}

}  // namespace testing_support

#include "game/economy/CoinsUI.h"

#include <string>

#include "game/economy/PriceManager.h"
#include "platform/ui/Text.h"

namespace toyswap {

void CoinsUI::OnStart() {
  if (PriceManager* pm = PriceManager::Instance()) {
    // The counter lives as long as the scene, like the manager: the listener is never
    // removed, and it checks that the counter is still there.
    pm->OnCoinChanged.Add([self = engine::Ref<CoinsUI>(this)] {
      if (CoinsUI* ui = self.Get()) ui->UpdateCoins();
    });
  }
  UpdateCoins();
}

void CoinsUI::UpdateCoins() {
  PriceManager* pm = PriceManager::Instance();
  engine::Text* text = Coins.Get();
  if (pm && text) text->SetText(std::to_string(pm->GetCoins()));
}

}  // namespace toyswap

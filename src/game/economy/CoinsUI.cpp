#include "game/economy/CoinsUI.h"

#include <algorithm>
#include <string>

#include "game/economy/PriceManager.h"
#include "game/fx/AudioManager.h"
#include "game/fx/SoundNames.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace toyswap {

void CoinsUI::OnStart() {
  if (PriceManager* pm = PriceManager::Instance()) {
    // The counter lives as long as the scene, like the manager: the listener is never
    // removed, and it checks that the counter is still there.
    pm->OnCoinChanged.Add([self = engine::Ref<CoinsUI>(this)] {
      if (CoinsUI* ui = self.Get()) ui->UpdateCoins();
    });
    Show(pm->GetCoins());
  }
}

void CoinsUI::Show(std::int64_t value) {
  shown_ = value;
  if (engine::Text* text = Coins.Get()) text->SetText(std::to_string(value));
}

void CoinsUI::UpdateCoins() {
  PriceManager* pm = PriceManager::Instance();
  if (!pm) return;
  const std::int64_t balance = pm->GetCoins();
  // A loss (against what is shown, or what a count is on its way to) shows at once; so
  // does anything on a counter not on screen.
  const std::int64_t showing = counting_ || waiting_ ? target_ : shown_;
  if (balance <= showing || !IsActiveAndAlive() || !Object()->ActiveInHierarchy()) {
    EndCount();
    Show(balance);
    return;
  }
  target_ = balance;
  if (hold_ > 0.0f) {
    waiting_ = true;
    return;
  }
  StartCount();
}

void CoinsUI::HoldGainFor(float seconds) {
  hold_ = std::max(hold_, seconds);
}

void CoinsUI::StartCount() {
  waiting_ = false;
  from_ = shown_;
  elapsed_ = 0.0f;
  if (!counting_) {
    if (AudioManager* audio = AudioManager::Instance()) audio->Shot(sound::kCoins);
  }
  counting_ = true;
  if (engine::Canvas* canvas = Layer.Get(); canvas && !raised_) {
    restOrder_ = canvas->SortOrder();
    canvas->SetSortOrder(RaisedOrder);
    raised_ = true;
  }
}

void CoinsUI::EndCount() {
  counting_ = false;
  waiting_ = false;
  hold_ = 0.0f;
  if (engine::Canvas* canvas = Layer.Get(); canvas && raised_) canvas->SetSortOrder(restOrder_);
  raised_ = false;
}

void CoinsUI::OnFrame(float dt) {
  if (hold_ > 0.0f) {
    hold_ -= dt;
    if (hold_ <= 0.0f && waiting_) StartCount();
  }
  if (!counting_) return;
  elapsed_ += dt;
  const float t = std::min(1.0f, elapsed_ / kCountSeconds);
  const float eased = engine::EvaluateEase(engine::Ease::OutQuad, t);
  const auto step = static_cast<std::int64_t>(static_cast<double>(target_ - from_) * eased);
  Show(t >= 1.0f ? target_ : std::min(target_, from_ + step));
  if (t >= 1.0f) EndCount();
}

void CoinsUI::OnDeactivated() {
  if (!counting_ && !waiting_) return;
  EndCount();
  if (const PriceManager* pm = PriceManager::Instance()) Show(pm->GetCoins());
}

}  // namespace toyswap

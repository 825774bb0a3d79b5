#include "game/panels/WinPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "game/ads/AdsManager.h"
#include "game/economy/PriceManager.h"
#include "game/economy/TradableScriptable.h"
#include "game/flow/GameManager.h"
#include "game/fx/AudioManager.h"
#include "game/fx/CoinFlight.h"
#include "game/fx/TouchShield.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace toyswap {
namespace {

constexpr engine::Vec3 kShown{1.0f, 1.0f, 1.0f};
constexpr engine::Vec3 kHidden{0.0f, 0.0f, 0.0f};

// Winnings times the factor, kept inside what the wallet can hold.
std::int32_t Times(std::int32_t win, int factor) {
  // Widening to 64 bits before multiplying keeps the product exact: 1,000,000,000 times 3 is
  // 3,000,000,000, which the clamp then lowers to 2,147,483,647 instead of letting it overflow.
  const std::int64_t product = static_cast<std::int64_t>(win) * factor;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      product, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

void ScaleNow(const engine::Ref<engine::GameObject>& piece, engine::Vec3 scale) {
  if (engine::GameObject* o = piece.Get()) o->SetLocalScale(scale);
}

engine::Tween ScaleIn(const engine::Ref<engine::GameObject>& piece, float seconds) {
  return engine::TweenScale(piece.Get(), kShown, seconds);
}

}  // namespace

int WinPanel::FactorAt(float arrowX) {
  const float distance = std::abs(arrowX);
  // The middle zone ends below its reach, the others at it; its very border (and a
  // position that is not a number) falls to x1.
  const MultiplierZone& middle = kMultiplierZones[0];
  if (distance < middle.reach) return middle.factor;
  float from = middle.reach;
  for (const MultiplierZone& zone : kMultiplierZones) {
    if (&zone == &middle) continue;
    if (distance > from && distance <= zone.reach) return zone.factor;
    from = zone.reach;
  }
  return 1;
}

void WinPanel::ShowWonToys(const std::vector<std::string>& ids) {
  engine::GameObject* row = WonToys.Get();
  if (!row) return;
  engine::Scene& scene = GetScene();
  scene.DestroyChildren(row);
  // One place for each kind of toy, in table order, with how many of it came ("+2").
  std::vector<std::pair<std::string, int>> kinds;
  for (const std::string& id : ids) {
    const auto same = std::find_if(kinds.begin(), kinds.end(),
                                   [&](const auto& kind) { return kind.first == id; });
    if (same == kinds.end()) {
      kinds.emplace_back(id, 1);
    } else {
      ++same->second;
    }
  }
  const PriceManager* price = PriceManager::Instance();
  const std::size_t places = std::min(kinds.size(), kMaxWonToys);
  constexpr float kPlace = 220.0f;  // the width of one toy's place, in reference pixels
  for (std::size_t i = 0; i < places; ++i) {
    engine::GameObject* toy = scene.Instantiate(WonToy, row, false);
    if (!toy) return;
    toy->SetName("WonToy" + std::to_string(i));
    const float x = (static_cast<float>(i) - static_cast<float>(places - 1) * 0.5f) * kPlace;
    toy->SetLocalPosition({x, 0.0f, 0.0f});
    const TradableScriptable* record = price ? price->Record(kinds[i].first) : nullptr;
    // The last place stands for every kind that has no place of its own.
    const bool rest = i + 1 == places && kinds.size() > places;
    int count = kinds[i].second;
    if (rest) {
      for (std::size_t k = i + 1; k < kinds.size(); ++k)
        count += kinds[k].second;
    }
    const auto say = [&](const char* child, const std::string& words) {
      if (engine::GameObject* o = toy->FindChild(child))
        if (auto* text = o->GetComponent<engine::Text>()) text->SetText(words);
    };
    if (engine::GameObject* picture = toy->FindChild("Picture")) {
      if (auto* image = picture->GetComponent<engine::Image>(); image && record)
        image->SetSprite(record->TradableSprite);
    }
    say("Name", rest ? std::string("and more") : (record ? record->Name : std::string()));
    say("Count", "+" + std::to_string(count));
  }
}

void WinPanel::SetWinnings(std::int32_t amount) {
  win = amount;
  paid_ = false;
  ++round_;
  if (engine::Text* t = EarnedText.Get()) t->SetText("Earned: " + std::to_string(amount));
}

float WinPanel::ArrowX() const {
  const engine::GameObject* arrow = Arrow.Get();
  // A missing arrow counts as standing at 0, which FactorAt places in the middle zone.
  return arrow ? arrow->LocalPosition().x : 0.0f;
}

void WinPanel::ResetEverything() {
  if (engine::Image* bg = Background.Get()) engine::TweenFade(bg, 0.0f, 0.0f);
  for (const auto* piece : {&EanedBarObject, &AdButtonObject, &MultiplierBar, &LoseBtn,
                            &TitleObject, &EmojiObject, &PopItButton, &Card, &WonToys}) {
    ScaleNow(*piece, kHidden);
  }
}

void WinPanel::OnActivated() {
  leaving_ = false;
  if (AudioManager* audio = AudioManager::Instance()) audio->Shot("Win");
  WinSequence.Kill();
  ResetEverything();
  // The fade runs beside the show, not in it; it starts from the 0 that the reset's
  // tween writes in the same update, just before it.
  if (engine::Image* bg = Background.Get()) engine::TweenFade(bg, kDimAlpha, 0.4f);

  WinSequence = engine::Sequence::Create(GetScene());
  WinSequence.BindTo(this)
      .Append(ScaleIn(TitleObject, 0.1f))
      .Join(ScaleIn(Card, 0.1f))
      .Append(ScaleIn(EmojiObject, 0.2f))
      .Join(ScaleIn(PopItButton, 0.2f))
      .Join(ScaleIn(WonToys, 0.2f))
      .Append(ScaleIn(EanedBarObject, 0.2f))
      .Append(ScaleIn(MultiplierBar, 0.2f))
      .Append(ScaleIn(AdButtonObject, 0.2f))
      .AppendInterval(0.7f)
      .Append(ScaleIn(LoseBtn, 0.2f))
      .Play();

  ArrowSequence.Kill();
  if (engine::GameObject* arrow = Arrow.Get()) {
    arrow->SetLocalPosition({kArrowFrom, kArrowY, 0.0f});
    ArrowSequence = engine::Sequence::Create(GetScene());
    ArrowSequence.BindTo(this)
        .Append(
            engine::TweenLocalMoveX(arrow, kArrowTo, kSweepSeconds).SetEase(engine::Ease::Linear))
        .SetLoops(-1, engine::LoopType::Yoyo)
        .Play();
  }
}

void WinPanel::OnDeactivated() {
  leaving_ = false;
  WinSequence.Kill();
  ArrowSequence.Kill();
  // The row of won toys goes with the card; the next win lays out its own.
  if (engine::GameObject* row = WonToys.Get()) GetScene().DestroyChildren(row);
}

void WinPanel::OnFrame(float /*dt*/) {
  if (engine::Text* label = AdTextBtn.Get()) {
    // Uses the same calculation as the ad button's press, so with winnings of 50 and the arrow at
    // 20 the label reads "Claim 150".
    label->SetText("Claim " + std::to_string(Times(win, FactorAt(ArrowX()))));
  }
}

void WinPanel::WatchAdd() {
  if (leaving_) return;
  const int factor = FactorAt(ArrowX());
  // The reward may come frames later (after the advertisement), on the main thread; the
  // panel is looked up again then.
  const engine::Ref<WinPanel> self(this);
  engine::Action reward = [self, factor, round = round_] {
    if (WinPanel* panel = self.Get()) panel->PayReward(factor, round);
  };
  AdsManager* ads = AdsManager::Instance();
  if (!ads || !ads->WatchRewardedinterstitial(std::move(reward))) ShowAdNotReady();
}

void WinPanel::PayReward(int factor, std::uint32_t round) {
  if (paid_ || round != round_) return;  // paid some other way already
  paid_ = true;
  CoinFlight::ToCounter(EanedBarObject.Get());
  if (PriceManager* price = PriceManager::Instance()) price->ClaimTrade(Times(win, factor));
  if (GameManager* game = GameManager::Instance()) game->Reset();
  ShieldTouches();
  Leave();
}

void WinPanel::Claim() {
  if (leaving_) return;  // on its way out: paid already
  if (!paid_) CoinFlight::ToCounter(EanedBarObject.Get());
  if (GameManager* game = GameManager::Instance()) game->Reset();
  PayClaimOnce();   // the reset may have paid it already
  ShieldTouches();  // a double tap's second touch would land on the shelf under Claim
  Leave();
}

void WinPanel::Leave() {
  leaving_ = true;
  WinSequence.Kill();
  ArrowSequence.Kill();
  // The card and all on it shrink into the middle as the dim lifts, then the panel goes.
  const engine::Ref<WinPanel> self(this);
  WinSequence = engine::Sequence::Create(GetScene());
  WinSequence.BindTo(this).AppendInterval(0.0f);
  for (const auto* piece : {&Card, &TitleObject, &EmojiObject, &PopItButton, &WonToys,
                            &EanedBarObject, &MultiplierBar, &AdButtonObject, &LoseBtn}) {
    if (engine::GameObject* o = piece->Get())
      WinSequence.Insert(
          0.0f, engine::TweenScale(o, kHidden, kLeaveSeconds).SetEase(engine::Ease::InBack));
  }
  if (engine::Image* bg = Background.Get())
    WinSequence.Insert(0.0f, engine::TweenFade(bg, 0.0f, kLeaveSeconds));
  WinSequence
      .OnComplete([self] {
        if (WinPanel* panel = self.Get()) panel->Object()->SetActive(false);
      })
      .Play();
}

void WinPanel::PayClaimOnce() {
  if (paid_) return;
  paid_ = true;
  if (PriceManager* price = PriceManager::Instance()) price->ClaimTrade(win);
}

void WinPanel::ShowAdNotReady() {
  engine::GameObject* notice = AdsNotready.Get();
  // A scene without the notice simply shows nothing.
  if (!notice) return;
  // Not kept: a second press starts a second pop on the same notice.
  engine::Sequence::Create(GetScene())
      .Append(engine::TweenScale(notice, kHidden, 0.0f))
      .Append(engine::TweenScale(notice, kShown, 0.3f))
      .AppendInterval(0.6f)
      .Append(engine::TweenScale(notice, kHidden, 0.3f))
      .Play();
}

}  // namespace toyswap

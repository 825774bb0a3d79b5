// The coin counter's count-up and the coins that fly into it: the count is the counter's
// own (the balance is paid at once, never in steps), it reaches the exact balance in under
// a second with one coin sound, waits for the flying coins, and stands over the panels only
// while it counts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/economy/CoinsUI.h"
#include "game/economy/PriceManager.h"
#include "game/flow/ViewManager.h"
#include "game/fx/AudioManager.h"
#include "game/fx/CoinFlight.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "scene/SceneParts.h"
#include "support/game/BuiltScene.h"

namespace toyswap {
namespace {

using testing_support::BuiltScene;

// The counter as the game builds it, on screen, with a "Coins" clip to count.
struct CounterRig {
  static BuiltScene::Options Parts() {
    BuiltScene::Options o;
    o.parts = {BuildCoinsCanvas};
    return o;
  }
  CounterRig() : built(Parts()) {
    price = PriceManager::Instance();
    canvas = ViewManager::Instance()->CoinsCanvas.Get();
    canvas->SetActive(true);
    counter = canvas->FindChild("CoinCounter")->GetComponent<CoinsUI>();
    text = counter->Coins.Get();
    AudioManager::Instance()->GameSounds.emplace_back("Coins", std::vector<float>(64, 0.1f));
    price->OnCoinChanged.Add([this] { ++changes; });
    built.Frames(1);
  }
  std::int64_t Shown() const { return std::stoll(text->GetText()); }
  int Order() const { return canvas->GetComponent<engine::Canvas>()->SortOrder(); }
  std::size_t CoinSounds() {
    std::size_t n = 0;
    for (const auto& shot : built.GetScene().Get<engine::AudioSystem>().Recording()->Shots())
      n += shot.Clip == "Coins" ? 1 : 0;
    return n;
  }

  BuiltScene built;
  PriceManager* price = nullptr;
  engine::GameObject* canvas = nullptr;
  CoinsUI* counter = nullptr;
  engine::Text* text = nullptr;
  int changes = 0;
};

TEST(CoinsCounter, AGainCountsUpToTheExactBalanceWhileTheBalanceIsPaidAtOnce) {
  CounterRig rig;
  const std::int64_t start = rig.price->GetCoins();
  const int rest = rig.Order();
  ASSERT_EQ(rig.Shown(), start);
  rig.price->ClaimTrade(150);
  const std::int64_t paid = start + 150;
  EXPECT_EQ(rig.price->GetCoins(), paid);
  EXPECT_EQ(rig.changes, 1) << "one change of the balance, no steps";
  EXPECT_GT(rig.Order(), rest) << "counting over the panels";
  std::vector<std::int64_t> seen;
  for (int frame = 0; frame < 60; ++frame) {
    rig.built.Frames(1);
    seen.push_back(rig.Shown());
    EXPECT_EQ(rig.price->GetCoins(), paid) << "frame " << frame;
  }
  EXPECT_EQ(rig.changes, 1);
  EXPECT_EQ(seen.back(), paid);
  EXPECT_EQ(seen[static_cast<std::size_t>(CoinsUI::kCountSeconds * 60) - 1], paid)
      << "done within its time";
  EXPECT_GT(seen[10], start) << "midway it shows a number on the way";
  EXPECT_LT(seen[10], paid);
  for (std::size_t i = 1; i < seen.size(); ++i)
    EXPECT_GE(seen[i], seen[i - 1]);
  EXPECT_EQ(rig.CoinSounds(), 1u);
  EXPECT_EQ(rig.Order(), rest) << "back under the panels once counted";
  EXPECT_FALSE(rig.counter->IsCounting());
}

TEST(CoinsCounter, ALossShowsAtOnceAndAHiddenCounterShowsTheBalance) {
  CounterRig rig;
  const std::int64_t start = rig.price->GetCoins();
  rig.price->ClaimTrade(300);
  rig.built.Frames(5);
  ASSERT_TRUE(rig.counter->IsCounting());
  // A purchase in the middle of the count: the new balance at once, no more counting.
  rig.price->AddCoins(-100);
  EXPECT_EQ(rig.Shown(), start + 200);
  EXPECT_FALSE(rig.counter->IsCounting());
  // Leaving the screen mid-count shows the balance; coming back counts nothing.
  rig.price->ClaimTrade(50);
  rig.built.Frames(3);
  rig.canvas->SetActive(false);
  EXPECT_EQ(rig.Shown(), start + 250);
  rig.canvas->SetActive(true);
  rig.built.Frames(2);
  EXPECT_EQ(rig.Shown(), start + 250);
  EXPECT_FALSE(rig.counter->IsCounting());
  // A gain while the counter is hidden just shows when it is back.
  rig.canvas->SetActive(false);
  rig.price->ClaimTrade(25);
  rig.canvas->SetActive(true);
  rig.built.Frames(1);
  EXPECT_EQ(rig.Shown(), start + 275);
}

// The claim's coins: they leave from the card, the count waits for the first to land, each
// landing bumps the counter, and none stays behind.
TEST(CoinsCounter, FlyingCoinsLandInTheCounterBeforeItCounts) {
  CounterRig rig;
  CoinFlight* flight = CoinFlight::Instance();
  ASSERT_NE(flight, nullptr);
  const std::int64_t start = rig.price->GetCoins();
  flight->Launch({540, 900});
  rig.price->ClaimTrade(150);
  EXPECT_EQ(flight->InFlight(), CoinFlight::kCoins);
  rig.built.Wait(CoinFlight::FirstLanding() - 0.05);
  EXPECT_EQ(rig.Shown(), start) << "the count waits for the coins";
  EXPECT_EQ(rig.CoinSounds(), 0u);
  rig.built.Wait(0.1);
  EXPECT_TRUE(rig.counter->IsCounting());
  EXPECT_EQ(rig.CoinSounds(), 1u);
  rig.built.Wait(1.2);
  EXPECT_EQ(rig.Shown(), start + 150);
  EXPECT_EQ(flight->InFlight(), 0);
  EXPECT_EQ(flight->Object()->ChildCount(), 0u);
  EXPECT_EQ(rig.counter->Object()->LocalScale(), (engine::Vec3{1, 1, 1}));
}

}  // namespace
}  // namespace toyswap

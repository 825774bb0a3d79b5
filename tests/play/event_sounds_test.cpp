// Every event a child causes has its sound, played once: a whole trade game and a pop
// board played on the real game with its own sound bank, then the same again with the
// effects switched off, where every one of them is silent. A drop, a claim and every pop
// also buzz the phone, with the effects on only.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../game/pop/PopGameHelpers.h"
#include "game/economy/PriceManager.h"
#include "game/fx/SoundNames.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSystem.h"
#include "platform/store/MemoryStore.h"
#include "platform/system/Haptics.h"
#include "support/game/GameFixture.h"

namespace toyswap {
namespace {

using testing_support::GameFixture;

struct Step {
  const char* what;
  std::function<void(GameFixture&)> act;
  std::vector<const char*> clips;  // each heard once
  int buzzes = 0;                  // of the phone; -1: at least one
};

// With seed 21 the bot answers the first pop-it with one toy, adds one when asked, and
// accepts the trade (see the trade play test).
std::vector<Step> Steps() {
  return {
      {"a toy dropped on the table",
       [](GameFixture& g) { g.Drag("ScorllerContent/Popit0", "TradeTable"); },
       {sound::kDrop},
       1},
      {"the bot's toy lands", [](GameFixture& g) { g.Wait(1.2); }, {sound::kLand}},
      {"a tab switched", [](GameFixture& g) { g.Tap("PlushTab"); }, {sound::kTab}},
      {"a table button touched",
       [](GameFixture& g) {
         g.Tap("PopTab");
         g.Wait(0.6);
         g.Drag("ScorllerContent/Popit1", "TradeTable");
         g.Wait(1.0);
         g.Press("UserAdd");
       },
       {sound::kPress},
       1},
      {"the bot's answer lands",
       [](GameFixture& g) {
         g.Release();
         g.Wait(2.2);
       },
       {sound::kLand}},
      {"the piles swap",
       [](GameFixture& g) {
         g.Tap("UserAccept");
         g.Wait(2.0);
       },
       {sound::kSwap}},
      {"the trade won", [](GameFixture& g) { g.Wait(0.8); }, {sound::kWin}},
      {"the coins paid",
       [](GameFixture& g) {
         g.Wait(2.0);
         g.Tap("ClaimButton");
         g.Wait(1.5);
       },
       {sound::kCoins},
       1},
      {"a pop board picked",
       [](GameFixture& g) {
         g.Tap("HomeBtn");
         g.Wait(1.5);
         g.Tap("PopModeButton");
         g.Wait(2.0);
         g.TapAt(pop_play::PointOf(pop_play::ShelfButton("PopsShape1")));
         g.Wait(0.4);  // the board springs up
       },
       {sound::kPick}},
      {"a board popped to its end, and turned",
       [](GameFixture& g) {
         pop_play::SlideAcrossBoard(g, 0.05f);
         g.Wait(0.3);
       },
       {sound::kDone, sound::kTurn},
       -1},
  };
}

void PlayEverything(bool muted) {
  GameFixture game(GameFixture::Seeded(21));
  game.AcceptConsent();
  if (muted) game.Tap("EffectsButton");
  game.Tap("TradeModeButton");
  game.Wait(1.2);
  const auto& shots = game.GetScene().Get<engine::AudioSystem>().Recording()->Shots();
  for (const Step& step : Steps()) {
    SCOPED_TRACE(step.what);
    const std::size_t before = shots.size();
    const std::uint64_t buzzed = engine::VibrationsAsked();
    step.act(game);
    const std::uint64_t buzzes = engine::VibrationsAsked() - buzzed;
    if (muted) {
      EXPECT_EQ(buzzes, 0u) << "a buzz with the effects off";
    } else if (step.buzzes < 0) {
      EXPECT_GE(buzzes, 1u);
    } else {
      EXPECT_EQ(buzzes, static_cast<std::uint64_t>(step.buzzes));
    }
    for (const char* clip : step.clips) {
      std::size_t heard = 0;
      for (std::size_t i = before; i < shots.size(); ++i) {
        if (shots[i].Clip != clip) continue;
        ++heard;
        if (muted) {
          EXPECT_EQ(shots[i].Volume, 0.0f) << clip;
        } else {
          EXPECT_GT(shots[i].Volume, 0.0f) << clip;
        }
      }
      EXPECT_EQ(heard, 1u) << clip;
    }
  }
}

TEST(EventSounds, EachEventPlaysItsClipOnce) {
  PlayEverything(false);
}

TEST(EventSounds, WithTheEffectsSwitchedOffEveryEventIsSilent) {
  PlayEverything(true);
}

}  // namespace
}  // namespace toyswap

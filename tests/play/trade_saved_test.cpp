// The trade under way is saved with the counts it changes: a run that ends at any moment
// of a trade game leaves the next start holding what the player owned, the table's toys
// back on the shelf and an accepted trade paid exactly once.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/economy/PriceManager.h"
#include "game/economy/Profile.h"
#include "game/economy/QuorvaneAES.h"
#include "game/economy/TradeInProgress.h"
#include "platform/store/MemoryStore.h"
#include "support/game/GameFixture.h"

namespace toyswap {
namespace {

using testing_support::GameFixture;
using Json = nlohmann::ordered_json;

// Seed 21 deals the bot's first toy a FidgetCubes1; asked for more, a Spinners0, and a fair
// table the bot accepts for 150 coins.
void AskMoreAndAccept(GameFixture& game) {
  game.Tap("UserAdd");
  game.Wait(2.2);
  game.Tap("UserAccept");
}

struct Holding {
  int coins, popit0, popit1, spinners0, fidget1;
  bool operator==(const Holding&) const = default;
};

Holding Held(GameFixture& game) {
  Json s = game.Dump();
  return {s["coins"].get<int>(), s["owned"]["Popit0"].get<int>(), s["owned"]["Popit1"].get<int>(),
          s["owned"]["Spinners0"].get<int>(), s["owned"]["FidgetCubes1"].get<int>()};
}

std::ostream& operator<<(std::ostream& os, const Holding& h) {
  return os << h.coins << " coins, Popit0 " << h.popit0 << ", Popit1 " << h.popit1 << ", Spinners0 "
            << h.spinners0 << ", FidgetCubes1 " << h.fidget1;
}

GameFixture::Options On(std::unique_ptr<engine::MemoryStore> store) {
  GameFixture::Options o;
  o.seed = 21;
  o.store = std::move(store);
  return o;
}

constexpr Holding kUntouched{200, 3, 3, 3, 3};
constexpr Holding kWon{350, 2, 2, 4, 4};

TEST(TradeSaved, EveryMomentOfATradeGameEndsInWhatThePlayerOwned) {
  struct Case {
    const char* moment;
    std::function<void(GameFixture&)> play;
    Holding expected;
  };
  const Case cases[] = {
      {"one toy on the table",
       [](GameFixture& g) {
         g.AcceptConsent();
         g.Tap("TradeModeButton");
         g.Wait(1.2);
         g.Drag("ScorllerContent/Popit0", "TradeTable");
       },
       kUntouched},
      {"two toys and the bot's", [](GameFixture& g) { g.TwoToysOnTheTable(); }, kUntouched},
      {"accepted, the piles still moving",
       [](GameFixture& g) {
         g.TwoToysOnTheTable();
         AskMoreAndAccept(g);
         g.Wait(0.5);
       },
       kWon},
      {"the win panel, before the claim",
       [](GameFixture& g) {
         g.TwoToysOnTheTable();
         AskMoreAndAccept(g);
         g.Wait(2.4);
         ASSERT_TRUE(g.IsActive("WinPanel"));
       },
       kWon},
      {"just after the claim",
       [](GameFixture& g) {
         g.TwoToysOnTheTable();
         AskMoreAndAccept(g);
         g.Wait(4.5);
         g.Tap("WinPanel/LoseBtn/ClaimButton");
       },
       kWon},
      {"the lose panel",
       [](GameFixture& g) {
         g.TwoToysOnTheTable();
         g.Tap("UserRefuse");
         g.Wait(3.5);
         ASSERT_TRUE(g.IsActive("LosePanel"));
       },
       kUntouched},
      {"home with toys on the table",
       [](GameFixture& g) {
         g.TwoToysOnTheTable();
         g.Tap("HomeBtn");
         g.Wait(1.0);
       },
       kUntouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moment);
    std::unique_ptr<engine::MemoryStore> left;
    {
      GameFixture game(On(nullptr));
      c.play(game);
      left = game.NextRunStore();  // what a kill right now leaves
    }
    // The next start settles it once; the one after finds nothing more to pay.
    for (int start = 1; start <= 2; ++start) {
      SCOPED_TRACE("start " + std::to_string(start));
      GameFixture again(On(std::move(left)));
      again.Frames(1);
      EXPECT_EQ(Held(again), c.expected);
      EXPECT_FALSE(again.Store().HasKey("TradeInProgress"));
      left = again.NextRunStore();
    }
  }
}

TEST(TradeSaved, TheTableIsSavedInTheFlushThatTookItsToys) {
  GameFixture game(On(nullptr));
  game.AcceptConsent();
  game.Tap("TradeModeButton");
  game.Wait(1.2);
  const int flushes = game.Store().FlushCount();
  game.Drag("ScorllerContent/Popit0", "TradeTable");
  EXPECT_EQ(game.Store().FlushCount(), flushes + 1);
  const auto stored = game.NextRunStore();
  const auto plain =
      QuorvaneAES::TryAesDecrypt(stored->GetString("TradeInProgress"), "mockquiltbarnfog");
  ASSERT_TRUE(plain);
  const auto trade = TradeFromJson(StripControlCharacters(*plain));
  ASSERT_TRUE(trade);
  EXPECT_EQ(trade->Table, std::vector<std::string>{"Popit0"});
  EXPECT_FALSE(trade->Accepted);
}

TEST(TradeSaved, ASavedTradeThatCannotBeReadIsLeftAsFound) {
  for (const char* value : {"not a cipher text", ""}) {
    auto store = std::make_unique<engine::MemoryStore>();
    store->SetString("TradeInProgress", value);
    store->Flush();
    GameFixture game(On(std::move(store)));
    game.AcceptConsent();
    EXPECT_EQ(Held(game), kUntouched);
    EXPECT_EQ(game.NextRunStore()->GetString("TradeInProgress"), value);
  }
}

}  // namespace
}  // namespace toyswap

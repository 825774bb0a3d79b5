// Whole trade games, played like a person on the real game from a fresh profile: toys
// dragged from the shelf, the table buttons touched, to the win or the loss.
#include <gtest/gtest.h>

#include "platform/ui/ScreenHitCenter.h"

#include "game/trade/TableLayout.h"

#include <string>

#include "game/economy/PriceManager.h"
#include "game/flow/ViewManager.h"
#include "game/trade/TradeTableManager.h"
#include "platform/scene/GameObject.h"
#include "platform/store/MemoryStore.h"
#include "support/game/GameFixture.h"

namespace toyswap {
namespace {

using testing_support::GameFixture;
using Json = nlohmann::ordered_json;

// With seed 21 the bot answers the two pop-its (score 5) with a FidgetCubes1 (4), and asked
// for more adds a Spinners0 (1): a fair table, which it accepts for 150 coins.
TEST(TradePlay, TwoToysAskForMoreTradeAndWin) {
  GameFixture game(GameFixture::Seeded(21));
  game.TwoToysOnTheTable();
  Json state = game.Dump();
  EXPECT_EQ(state["table"]["player"], Json::array({"Popit0", "Popit1"}));
  EXPECT_EQ(state["table"]["bot"], Json::array({"FidgetCubes1"}));
  EXPECT_EQ(state["scores"], (Json{{"user", 5}, {"bot", 4}}));
  EXPECT_EQ(state["owned"]["Popit0"], 2);
  EXPECT_EQ(state["owned"]["Popit1"], 2);
  EXPECT_EQ(state["canAct"], true);

  game.Tap("UserAdd");
  EXPECT_EQ(game.Dump()["canAct"], false);
  game.Wait(2.2);  // the hand, then the bot's toy in flight
  state = game.Dump();
  ASSERT_EQ(state["table"]["bot"], Json::array({"FidgetCubes1", "Spinners0"}));
  EXPECT_EQ(state["scores"], (Json{{"user", 5}, {"bot", 5}}));
  EXPECT_EQ(state["canAct"], true);

  game.Tap("UserAccept");
  EXPECT_EQ(game.Dump()["tableLocked"], true);
  game.Wait(1.8);
  EXPECT_FALSE(game.IsActive("WinPanel"));  // the piles are still changing sides
  game.Wait(0.5);
  state = game.Dump();
  EXPECT_TRUE(game.IsActive("WinPanel"));
  EXPECT_EQ(TradeTableManager::Instance()->Reward(), 150);
  // The bot's toys are the player's now; the pop-its went with the trade.
  EXPECT_EQ(state["owned"]["Spinners0"], 4);
  EXPECT_EQ(state["owned"]["FidgetCubes1"], 4);
  EXPECT_EQ(state["owned"]["Popit0"], 2);
  EXPECT_EQ(state["owned"]["Popit1"], 2);
  ViewManager* view = ViewManager::Instance();
  // Each pile in the other's place on the table.
  EXPECT_NEAR(view->BotHolder->LocalPosition().y, table_layout::kUserHolder.y, 1e-4f);
  EXPECT_NEAR(view->UserHolder->LocalPosition().y, table_layout::kBotHolder.y, 1e-4f);
  // The stored profile says so too.
  GameFixture::Options next;
  next.store = game.NextRunStore();
  GameFixture again(std::move(next));
  again.Frames(1);
  EXPECT_EQ(again.Dump()["owned"]["FidgetCubes1"], 4);
}

TEST(TradePlay, CancellingGivesThePlayersToysBack) {
  GameFixture game(GameFixture::Seeded(1));
  game.TwoToysOnTheTable();
  game.Tap("PlushTab");
  game.Wait(0.6);
  game.Drag("ScorllerContent/PlushToys0", "TradeTable");
  Json state = game.Dump();
  EXPECT_EQ(state["table"]["player"], Json::array({"Popit0", "Popit1", "PlushToys0"}));
  EXPECT_EQ(state["owned"]["PlushToys0"], 2);
  const Json botToys = state["table"]["bot"];
  game.Tap("UserRefuse");
  game.Wait(3.0);
  EXPECT_FALSE(game.IsActive("LosePanel"));  // the bot's hand is on its cancel button
  game.Wait(0.3);
  EXPECT_TRUE(game.IsActive("LosePanel"));
  state = game.Dump();
  EXPECT_EQ(state["owned"]["Popit0"], 3);
  EXPECT_EQ(state["owned"]["Popit1"], 3);
  EXPECT_EQ(state["owned"]["PlushToys0"], 3);
  for (const auto& id : botToys) {  // nothing of the bot's
    const int fresh = PriceManager::Instance()->DoesUserOwnItem(id.get<std::string>());
    EXPECT_EQ(state["owned"][id.get<std::string>()], fresh);
  }
  EXPECT_EQ(state["coins"], 200);
  // Touches after the cancel change nothing, not even one where the trade button was.
  game.TapAt(*engine::ScreenHitCenter(game.Find("UserAccept")));
  game.Wait(2.5);
  EXPECT_FALSE(game.IsActive("WinPanel"));
}

// Every draw of the bot goes through the seeded source: one seed, one game.
TEST(TradePlay, ASeedReplaysTheWholeGame) {
  Json first;
  for (int run = 0; run < 2; ++run) {
    GameFixture game(GameFixture::Seeded(21));
    game.TwoToysOnTheTable();
    game.Tap("UserAdd");
    game.Wait(2.2);
    game.Tap("UserAccept");
    game.Wait(2.4);
    Json state = game.Dump();
    state["bot positions"] = Json::array();
    for (engine::GameObject* toy : ViewManager::Instance()->BotHolder->Children()) {
      const engine::Vec3 p = toy->Position();
      state["bot positions"].push_back(Json::array({p.x, p.y}));
    }
    state.erase("store");
    if (run == 0) {
      first = state;
      EXPECT_EQ(state["table"]["bot"].size(), 2u);
    } else {
      EXPECT_EQ(state, first);
    }
  }
}

}  // namespace
}  // namespace toyswap

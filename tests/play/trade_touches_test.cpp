// Trade games touched as a child would: fast, often, at odd moments. The table never
// freezes, one game has one result, a decided trade takes no more toys, an accepted trade
// is paid whatever is pressed next, and the shelf always shows the profile.
#include <gtest/gtest.h>

#include <string>

#include "game/economy/PriceManager.h"
#include "game/panels/WinPanel.h"
#include "game/trade/InstatiatedSprite.h"
#include "platform/ads/Ads.h"
#include "platform/input/PointerScript.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/MemoryStore.h"
#include "support/game/GameFixture.h"
#include "support/game/ShelfFaces.h"

namespace toyswap {
namespace {

using testing_support::GameFixture;
using Json = nlohmann::ordered_json;

void Start(GameFixture& game) {
  game.AcceptConsent();
  game.Tap("TradeModeButton");
  game.Wait(1.5);
}

int Owned(const std::string& id) {
  return PriceManager::Instance()->DoesUserOwnItem(id);
}

// Seed 2: the bot answers two pop-its (score 5) with one Popit0 (2) and accepts a trade for
// 50 coins.
constexpr std::uint64_t kAccepting = 2;
void AcceptedTable(GameFixture& game) {
  Start(game);
  game.Drag("ScorllerContent/Popit0", "TradeTable");
  game.Drag("ScorllerContent/Popit1", "TradeTable");
  game.Wait(0.8);
  ASSERT_EQ(game.Dump()["table"]["bot"], Json::array({"Popit0"}));
  game.Tap("UserAccept");
  ASSERT_EQ(game.Dump()["tableLocked"], true);
}

// A second table button touched while the bot's toy from the first drop lands and the
// answer to the first is under way: the second touch is refused, and the table is free
// again once the first answer is over.
TEST(TradeTouches, ATouchDuringAnAnswerNeverFreezesTheTable) {
  for (const char* second : {"UserRefuse", "UserAccept"}) {
    for (std::uint64_t seed : {1, 3, 6}) {
      SCOPED_TRACE(std::string(second) + ", seed " + std::to_string(seed));
      GameFixture game(GameFixture::Seeded(seed));
      Start(game);
      game.Drag("ScorllerContent/Popit0", "TradeTable", 0.4f);
      game.Tap("UserAdd");
      game.Wait(0.7);  // the bot's first toy has landed; the player's hand is still out
      game.Tap(second);
      EXPECT_EQ(game.Dump()["tableLocked"], false) << "the second touch was taken";
      game.Wait(6);
      const Json state = game.Dump();
      EXPECT_LE(state["table"]["bot"].size(), 2u);
      EXPECT_EQ(state["tableLocked"], false);
      EXPECT_EQ(state["canAct"], true);
      // And the table still answers.
      game.Tap("UserRefuse");
      game.Wait(4);
      EXPECT_TRUE(game.IsActive("LosePanel"));
    }
  }
}

// The no-coins pop-up opened and closed over an accepted trade gives back only its own
// lock: the trade's stays, and the game ends with the win alone.
TEST(TradeTouches, APopUpOverAnAcceptedTradeLeavesItDecided) {
  GameFixture game(GameFixture::Seeded(kAccepting));
  Start(game);
  game.Tap("ScorllerContent/Popit3");  // bought: 40 coins left
  ASSERT_EQ(Owned("Popit3"), 1);
  game.Wait(0.2);
  game.Drag("ScorllerContent/Popit0", "TradeTable");
  game.Drag("ScorllerContent/Popit1", "TradeTable");
  game.Tap("UserAccept");              // the bot's toy is still on its way down
  game.Tap("ScorllerContent/Popit2");  // 100 coins: the pop-up
  game.Wait(0.1);
  ASSERT_TRUE(game.IsActive("PopUpNoCoins"));
  game.Tap("CloseButton");
  game.Wait(1.2);
  game.Tap("UserRefuse");
  game.Wait(4);
  EXPECT_TRUE(game.IsActive("WinPanel"));
  EXPECT_FALSE(game.IsActive("LosePanel"));
  EXPECT_EQ(Owned("Popit0"), 3);  // 3 - 1 traded + 1 of the bot's
  EXPECT_EQ(Owned("Popit1"), 2);
  EXPECT_EQ(PriceManager::Instance()->GetCoins(), 40);
  game.Tap("WinPanel/LoseBtn/ClaimButton");
  EXPECT_EQ(PriceManager::Instance()->GetCoins(), 90);
}

// Once the bot has accepted, a toy dragged to the table goes back to the shelf uncounted.
TEST(TradeTouches, ADecidedTradeTakesNoMoreToys) {
  for (const bool accepted : {true, false}) {
    SCOPED_TRACE(accepted ? "accepted" : "cancelled");
    GameFixture game(GameFixture::Seeded(kAccepting));
    if (accepted) {
      AcceptedTable(game);
    } else {
      Start(game);
      game.Drag("ScorllerContent/Popit0", "TradeTable");
      game.Drag("ScorllerContent/Popit1", "TradeTable");
      game.Tap("UserRefuse");
    }
    game.Drag("ScorllerContent/Popit1", "TradeTable", 0.3f);
    EXPECT_EQ(game.Dump()["table"]["player"], Json::array({"Popit0", "Popit1"}));
    EXPECT_EQ(Owned("Popit1"), 2);
    game.Wait(4.5);
    EXPECT_EQ(testing_support::ShelfFacesDisagree(), "");
    game.Tap(accepted ? "WinPanel/LoseBtn/ClaimButton" : "LosePanel/LoseBtn");
    EXPECT_EQ(Owned("Popit1"), accepted ? 2 : 3);
    EXPECT_EQ(PriceManager::Instance()->GetCoins(), accepted ? 250 : 200);
  }
}

// Home pressed at any moment after the bot accepted, before the swap, during it or just
// before the win panel: the trade is paid in full, once: the bot's toy, the player's toys
// gone, the plain claim.
TEST(TradeTouches, HomeAfterTheBotAcceptedStillPaysTheTrade) {
  for (const double after : {0.0, 0.6, 1.5, 2.05}) {
    SCOPED_TRACE(after);
    GameFixture game(GameFixture::Seeded(kAccepting));
    AcceptedTable(game);
    game.Wait(after);
    game.Tap("HomeBtn");
    game.Wait(1.5);
    EXPECT_TRUE(game.IsActive("MainMenuCanvas"));
    EXPECT_FALSE(game.IsActive("WinPanel"));
    EXPECT_EQ(Owned("Popit0"), 3);
    EXPECT_EQ(Owned("Popit1"), 2);
    EXPECT_EQ(PriceManager::Instance()->GetCoins(), 250);
    // The stored profile says so too.
    GameFixture::Options next;
    next.store = game.NextRunStore();
    GameFixture again(std::move(next));
    again.Frames(1);
    EXPECT_EQ(again.Dump()["coins"], 250);
  }
}

// The reset after every game leaves every shelf button showing the profile, also when the
// shelf's tab did not change (from the second game on).
TEST(TradeTouches, EveryResetLeavesTheShelfShowingTheProfile) {
  GameFixture game(GameFixture::Seeded(kAccepting));
  Start(game);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    for (int i = 0; i < 3; ++i)
      game.Drag("ScorllerContent/Popit0", "TradeTable");  // the last piece: for sale
    ASSERT_EQ(Owned("Popit0"), 0);
    game.Tap("UserRefuse");
    game.Wait(4);
    ASSERT_TRUE(game.IsActive("LosePanel"));
    EXPECT_EQ(testing_support::ShelfFacesDisagree(), "");
    game.Tap("LosePanel/LoseBtn");
    game.Wait(1.5);
    EXPECT_EQ(Owned("Popit0"), 3);
    EXPECT_EQ(testing_support::ShelfFacesDisagree(), "");
  }
  game.Drag("ScorllerContent/Popit0", "TradeTable");
  EXPECT_EQ(game.Dump()["table"]["player"], Json::array({"Popit0"}));
}

// The win panel's arrow sweeps for ever while the panel shows; however the panel goes
// (the claim, the ad's reward), the sweep stops with it.
TEST(TradeTouches, TheWinPanelsArrowStopsWithThePanel) {
  for (const bool ad : {false, true}) {
    SCOPED_TRACE(ad ? "the ad's reward" : "the claim");
    GameFixture::Options o = GameFixture::Seeded(kAccepting);
    o.overrides = {"ads.rewardThread=main", "ads.initDelay=0.1", "ads.loadDelay=0.2",
                   "ads.length=1"};
    GameFixture game(std::move(o));
    AcceptedTable(game);
    game.Wait(4);
    ASSERT_TRUE(game.IsActive("WinPanel"));
    auto* panel = game.Find("WinPanel")->GetComponent<WinPanel>();
    engine::GameObject* arrow = panel->Arrow.Get();
    ASSERT_NE(arrow, nullptr);
    if (ad) {
      game.Wait(1.5);  // the panel's buttons are in; the ad has loaded
      game.Tap("WinPanel/AdButtonObject");
      auto* ads = game.GetScene().Find<engine::Ads>();
      ASSERT_TRUE(ads && ads->IsShowing());
      ads->WatchToEnd();
    } else {
      game.Tap("WinPanel/LoseBtn/ClaimButton");
    }
    game.Wait(0.5);
    ASSERT_FALSE(game.IsActive("WinPanel"));
    const float x = arrow->LocalPosition().x;
    game.Wait(0.7);
    EXPECT_EQ(arrow->LocalPosition().x, x);
  }
}

// The stars where a toy lands play and go, also when home hides the table before they
// have played, or before the toy has landed.
TEST(TradeTouches, LandingStarsGoAlsoWhenTheTableIsHidden) {
  enum class When { Shown, DuringTheFade, AfterHome };
  for (const When when : {When::Shown, When::DuringTheFade, When::AfterHome}) {
    SCOPED_TRACE(static_cast<int>(when));
    GameFixture game;
    Start(game);
    const auto stars = [&] {
      int n = 0;
      game.GetScene().ForEachObject(
          [&](engine::GameObject* o) { n += o->Name() == "StarsParticles"; });
      return n;
    };
    if (when == When::AfterHome) {
      game.Tap("HomeBtn");
      game.Wait(1.5);
      ASSERT_FALSE(game.IsActive("TradeTable"));
    }
    PlaceLandingStars(game.GetScene(), {0.0f, 0.0f, 0.0f});
    if (when == When::DuringTheFade) {
      // Toys land all through the fade: the last stars come just before the table hides.
      game.Tap("HomeBtn");
      for (int i = 0; i < 200 && game.IsActive("TradeTable"); ++i) {
        PlaceLandingStars(game.GetScene(), {0.0f, 0.0f, 0.0f});
        game.Frames(1);
      }
      ASSERT_FALSE(game.IsActive("TradeTable"));
    }
    game.Frames(1);
    if (when == When::Shown) {
      EXPECT_EQ(stars(), 1);
    }
    game.Wait(1.0);
    EXPECT_EQ(stars(), 0);
  }
}

// A drag that began sideways scrolls the shelf and stays a scroll, also when it turns up
// and ends on the table.
TEST(TradeTouches, AScrollThatEndsOnTheTablePlacesNothing) {
  GameFixture game;
  Start(game);
  engine::PointerScript& pointer = game.GetScene().Get<engine::PointerScript>();
  for (const engine::Vec2 p : {engine::Vec2{200, 305}, {260, 310}, {300, 1300}}) {
    if (p.x == 200) pointer.Press({162, 302});
    pointer.Move(p);
    game.Frames(2);
  }
  pointer.Release();
  game.Frames(2);
  EXPECT_EQ(game.Dump()["table"]["player"], Json::array());
  EXPECT_EQ(Owned("Popit0"), 3);
}

}  // namespace
}  // namespace toyswap

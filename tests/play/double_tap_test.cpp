// A quick double tap on a button that closes its screen: the second touch must not reach
// what the screen revealed under the first.
#include <gtest/gtest.h>

#include "game/trade/TradeTableManager.h"
#include "platform/scene/GameObject.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/ScreenHitCenter.h"
#include "support/game/GameFixture.h"

namespace toyswap {
namespace {

using testing_support::GameFixture;

// Two taps at one point, a sixth of a second apart (a child's quick double tap).
void DoubleTap(GameFixture& game, const char* target) {
  const engine::Vec2 at = *engine::ScreenHitCenter(game.Find(target));
  game.Tap(target);
  game.Frames(6);
  game.TapAt(at);
}

TEST(DoubleTap, TheConsentsAcceptOpensTheMenuAndNothingUnderIt) {
  GameFixture game;
  game.Frames(1);
  DoubleTap(game, "AcceptButton");
  game.Wait(1.5);
  EXPECT_EQ(game.Dump()["screen"], "menu");
  // A touch a moment later is the menu's.
  game.Tap("PopModeButton");
  game.Wait(1.5);
  EXPECT_EQ(game.Dump()["screen"], "pop");
}

TEST(DoubleTap, TheClaimPaysOnceAndBuysNothingFromTheShelfUnderIt) {
  GameFixture game(GameFixture::Seeded(21));  // asking for more evens the table up
  game.TwoToysOnTheTable();
  game.Tap("UserAdd");
  game.Wait(2.2);
  game.Tap("UserAccept");
  game.Wait(4.5);
  ASSERT_TRUE(game.IsActive("WinPanel"));
  const auto before = game.Dump();
  const int reward = TradeTableManager::Instance()->Reward();
  DoubleTap(game, "WinPanel/LoseBtn/ClaimButton");
  game.Wait(1.0);
  const auto after = game.Dump();
  EXPECT_FALSE(game.IsActive("WinPanel"));
  EXPECT_EQ(after["coins"].get<int>(), before["coins"].get<int>() + reward);
  EXPECT_EQ(after["owned"], before["owned"]) << "the second tap bought a toy";
}

}  // namespace
}  // namespace toyswap

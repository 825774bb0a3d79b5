// The pop game played whole: onto the pop screen, one slide across the whole board, the
// board turning over fresh, a locked pop-it bought and placed, and the first shape board
// on every entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "../game/pop/PopGameHelpers.h"
#include "app/StateDump.h"
#include "game/economy/PriceManager.h"
#include "game/flow/ViewManager.h"
#include "game/pop/PopButton.h"
#include "game/pop/PopContainer.h"
#include "game/pop/PopStage.h"
#include "platform/input/PointerScript.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "support/game/GameFixture.h"

namespace toyswap {
namespace {

using testing_support::GameFixture;

std::size_t Popped(const nlohmann::ordered_json& pop) {
  std::size_t n = 0;
  for (const auto& b : pop["bubbles"])
    n += b[2].get<bool>() ? 1 : 0;
  return n;
}

TEST(PopPlay, SlideTheWholeBoardSeeItTurnThenBuyAndPlaceAnother) {
  GameFixture game;
  pop_play::EnterPopScreen(game);
  pop_play::EnsureClips(game);
  nlohmann::ordered_json pop = game.Dump()["pop"];
  ASSERT_EQ(pop["board"], "PopsShape0");
  const std::size_t n = pop["bubbles"].size();
  ASSERT_GT(n, 10u);
  EXPECT_EQ(pop["left"], n);
  EXPECT_EQ(Popped(pop), 0u);

  // Half a board by taps on the dump's points.
  for (std::size_t i = 0; i < n / 2; ++i)
    game.TapAt({pop["bubbles"][i][0].get<float>(), pop["bubbles"][i][1].get<float>()});
  pop = pop_play::Pop(game);
  EXPECT_EQ(Popped(pop), n / 2);
  EXPECT_EQ(pop["left"], n - n / 2);

  // The rest in one slide; the board turns over and comes back fresh, mirrored.
  pop_play::SlideAcrossBoard(game);
  EXPECT_EQ(pop_play::PopShots(game), n);
  engine::GameObject* board = ViewManager::Instance()->PopToy.Get();
  game.Wait(0.8);
  pop = pop_play::Pop(game);
  EXPECT_EQ(pop["board"], "PopsShape0");
  EXPECT_EQ(pop["left"], n);
  EXPECT_EQ(Popped(pop), 0u);
  // The screen draws the board at its band's size; the turn keeps that size, mirrored.
  const PopStage* stage = PopStage::Instance();
  ASSERT_NE(stage, nullptr);
  EXPECT_GT(stage->Scale(), 1.0f);
  EXPECT_FLOAT_EQ(board->LocalScale().x, -stage->Scale());
  EXPECT_FLOAT_EQ(board->LocalScale().y, stage->Scale());
  EXPECT_FALSE(board->GetComponent<PopContainer>()->IsTurning());
  // And it pops again: a tap on a fresh bubble.
  game.TapAt({pop["bubbles"][0][0].get<float>(), pop["bubbles"][0][1].get<float>()});
  EXPECT_EQ(Popped(pop_play::Pop(game)), 1u);

  // A locked pop-it: the first tap buys it, the second places its board, all fresh.
  PriceManager* pm = PriceManager::Instance();
  const int coins = pm->GetCoins();
  PopButton* star = pop_play::ShelfButton("PopsShape2");
  ASSERT_NE(star, nullptr);
  ASSERT_TRUE(star->LockIndicator.Get()->ActiveSelf());
  game.TapAt(pop_play::PointOf(star));
  EXPECT_EQ(pm->GetCoins(), coins - pm->ShapePops[2]->Price);
  EXPECT_EQ(game.Dump()["owned"]["PopsShape2"], 1);
  EXPECT_EQ(pop_play::Pop(game)["board"], "PopsShape0");
  game.TapAt(pop_play::PointOf(star));
  game.Wait(0.5);
  pop = game.Dump()["pop"];
  EXPECT_EQ(pop["board"], "PopsShape2");
  EXPECT_EQ(pop["left"], pop["bubbles"].size());
  EXPECT_EQ(Popped(pop), 0u);
  engine::GameObject* placed = ViewManager::Instance()->PopToy.Get();
  EXPECT_EQ(placed->Position(), stage->Spot());
  EXPECT_EQ(placed->LocalScale(), (engine::Vec3{stage->Scale(), stage->Scale(), 1}))
      << "sprung up to its whole size";
  EXPECT_EQ(placed->LocalEuler().z, 0.0f);  // the wobble has settled
  pop_play::SlideAcrossBoard(game);
  EXPECT_EQ(pop_play::Pop(game)["left"], 0);  // turning
}

// A fast slide reaches the game as a few far apart samples: every bubble on the path
// between two of them pops, not only those under the samples.
TEST(PopPlay, AFastSlidePopsEveryBubbleItCrosses) {
  GameFixture game;
  pop_play::EnterPopScreen(game);
  const nlohmann::ordered_json pop = game.Dump()["pop"];
  // The longest row of bubbles, left to right.
  std::map<long, std::vector<engine::Vec2>> rows;
  for (const auto& b : pop["bubbles"]) {
    const engine::Vec2 p{b[0].get<float>(), b[1].get<float>()};
    rows[std::lround(p.y / 10.0f)].push_back(p);
  }
  std::vector<engine::Vec2> row;
  for (auto& [y, points] : rows) {
    if (points.size() > row.size()) row = points;
  }
  ASSERT_GE(row.size(), 4u);
  std::sort(row.begin(), row.end(), [](engine::Vec2 a, engine::Vec2 b) { return a.x < b.x; });
  engine::PointerScript& pointer = game.GetScene().Get<engine::PointerScript>();
  const engine::Vec2 from = row.front(), to = row.back();
  pointer.Press(from);
  for (const float t : {1.0f / 3.0f, 2.0f / 3.0f, 1.0f}) {
    pointer.Move(from + (to - from) * t);  // one sample a frame
    game.Frames(1);
  }
  pointer.Release();
  game.Frames(2);
  std::size_t popped = 0, inRow = 0;
  const nlohmann::ordered_json after = pop_play::Pop(game);
  for (const auto& b : after["bubbles"]) {
    if (std::lround(b[1].get<float>() / 10.0f) != std::lround(row.front().y / 10.0f)) continue;
    ++inRow;
    popped += b[2].get<bool>() ? 1 : 0;
  }
  EXPECT_EQ(inRow, row.size());
  EXPECT_EQ(popped, row.size());
}

TEST(PopPlay, EveryEntryShowsTheFirstShapeBoardFresh) {
  GameFixture game;
  pop_play::EnterPopScreen(game);
  const std::string first = ItemId(*PriceManager::Instance()->ShapePops.front());
  // Leave once from another board, once from the first board with bubbles popped.
  for (const char* shown : {"PopsShape1", "PopsShape0"}) {
    SCOPED_TRACE(shown);
    game.TapAt(pop_play::PointOf(pop_play::ShelfButton(shown)));
    game.Wait(0.5);
    nlohmann::ordered_json pop = pop_play::Pop(game);
    ASSERT_EQ(pop["board"], shown);
    game.TapAt({pop["bubbles"][0][0].get<float>(), pop["bubbles"][0][1].get<float>()});
    game.Tap("HomeBtn");
    game.Wait(1.5);
    EXPECT_EQ(pop_play::Pop(game)["board"], nullptr);
    game.Tap("PopModeButton");
    game.Wait(2.0);
    pop = pop_play::Pop(game);
    EXPECT_EQ(pop["board"], first);
    EXPECT_EQ(Popped(pop), 0u);
    EXPECT_EQ(pop["left"], pop["bubbles"].size());
    EXPECT_EQ(game.Dump()["shelf"][0], first);
  }
}

}  // namespace
}  // namespace toyswap

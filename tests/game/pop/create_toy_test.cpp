// The screen director places the pop board: a new board for another toy, the same board
// (with its popped bubbles) wobbled again for the toy already shown.
#include <gtest/gtest.h>

#include <cmath>

#include "PopTestScene.h"
#include "game/economy/TradableScriptable.h"

namespace toyswap {
namespace {

using pop_test::PopScene;
using pop_test::RowBoard;

// The template is named after the identifier that the category and index give, so a test can tell
// from the board's name which record it was built from.
TradableScriptable PopRecord(int index, int bubbles) {
  TradableScriptable t;
  t.ToyCategory = Category::PopsShape;
  t.IndexInCategory = index;
  t.PopPrefab = RowBoard("PopsShape" + std::to_string(index), bubbles);
  return t;
}

struct Placing : PopScene {
  // Reads the view's reference anew on each call, so after a replacement it gives the new board.
  engine::GameObject* Shown() { return view->PopToy.Get(); }
  // Needs a board on screen, since the result of Shown() is used unchecked.
  float Tilt() { return Shown()->LocalEuler().z; }
};

TEST(CreateToy, PlacesANewBoardAtTheTopLevelAndWobblesIt) {
  Placing p;
  const TradableScriptable circle = PopRecord(0, 3);
  p.view->CreateToy(circle.PopPrefab, &circle);
  engine::GameObject* board = p.Shown();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->Parent(), nullptr);
  EXPECT_EQ(board->Name(), "PopsShape0");
  EXPECT_EQ(board->Position(), (engine::Vec3{0, 2, 0}));
  // The view holds the record's own address, so a record handed to CreateToy has to outlive its
  // board.
  EXPECT_EQ(p.view->LastPopData(), &circle);
  // At 0.1 s the wobble is under way and stays within 1 either way; by 0.45 s the board must be
  // exactly upright again.
  p.game.Wait(0.1);
  EXPECT_NE(p.Tilt(), 0.0f);
  EXPECT_LE(std::abs(p.Tilt()), 1.0f);
  p.game.Wait(0.35);
  EXPECT_EQ(p.Tilt(), 0.0f);
}

TEST(CreateToy, KeepsTheBoardOfTheSameToyAndWobblesItAgain) {
  Placing p;
  const TradableScriptable circle = PopRecord(0, 3);
  p.view->CreateToy(circle.PopPrefab, &circle);
  p.game.Wait(0.5);
  engine::GameObject* board = p.Shown();
  // CreateToy placed this board, so the list of bubbles is filled here from its children. Children
  // without a Popit are skipped.
  p.bubbles.clear();
  for (engine::GameObject* c : board->Children()) {
    if (auto* b = c->GetComponent<Popit>()) p.bubbles.push_back(b);
  }
  p.Tap(p.At(0));
  ASSERT_TRUE(p.bubbles[0]->AlreadyPopped);

  // The same toy, also through another record of the same identifier.
  const TradableScriptable sameId = [&] {
    TradableScriptable t = circle;
    // Five bubbles under another name make a board wrongly rebuilt from this record easy to
    // notice.
    t.PopPrefab = RowBoard("Other", 5);
    return t;
  }();
  for (const TradableScriptable* again : {&circle, &sameId}) {
    p.view->CreateToy(again->PopPrefab, again);
    EXPECT_EQ(p.Shown(), board);
    EXPECT_TRUE(p.bubbles[0]->AlreadyPopped);
    // Three bubbles less the tapped one; a rebuilt board would count 3 or 5.
    EXPECT_EQ(board->GetComponent<PopContainer>()->PopsCount, 2);
    p.game.Wait(0.1);
    EXPECT_NE(p.Tilt(), 0.0f);
    // Lets this wobble end, so a tilt in the next pass can only come from the next call.
    p.game.Wait(0.4);
    EXPECT_EQ(p.Tilt(), 0.0f);
  }
  EXPECT_EQ(p.view->LastPopData(), &circle);  // kept with its board
}

TEST(CreateToy, ReplacesTheBoardOfAnotherToyWithAFreshOne) {
  Placing p;
  const TradableScriptable circle = PopRecord(0, 3);
  const TradableScriptable heart = PopRecord(1, 4);
  p.view->CreateToy(circle.PopPrefab, &circle);
  engine::GameObject* first = p.Shown();
  first->GetComponent<PopContainer>()->PoppedOne();
  // The reference turns null once its object is destroyed, where the raw pointer would dangle.
  const engine::Ref<engine::GameObject> old(first);
  p.view->CreateToy(heart.PopPrefab, &heart);
  EXPECT_EQ(old.Get(), nullptr);  // gone at once
  engine::GameObject* second = p.Shown();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Name(), "PopsShape1");
  EXPECT_EQ(second->Position(), (engine::Vec3{0, 2, 0}));
  EXPECT_EQ(second->GetComponent<PopContainer>()->PopsCount, 4);
  EXPECT_EQ(p.view->LastPopData(), &heart);
  p.game.Frames(1);
  std::size_t boards = 0;
  for (engine::GameObject* root : p.s.Roots())
    boards += root->GetComponent<PopContainer>() ? 1 : 0;
  EXPECT_EQ(boards, 1u);
}

TEST(CreateToy, BoardRemovedEarlierInTheFrameCountsAsGone) {
  Placing p;
  const TradableScriptable circle = PopRecord(0, 3);
  p.view->CreateToy(circle.PopPrefab, &circle);
  engine::GameObject* first = p.Shown();
  // Brings the count to 2, so the 3 found at the end proves a fresh board although the same record
  // is passed.
  first->GetComponent<PopContainer>()->PoppedOne();
  p.s.Destroy(first);  // as a screen action does, in the same frame
  p.view->CreateToy(circle.PopPrefab, &circle);
  ASSERT_NE(p.Shown(), nullptr);
  EXPECT_NE(p.Shown(), first);
  EXPECT_EQ(p.Shown()->GetComponent<PopContainer>()->PopsCount, 3);
}

}  // namespace
}  // namespace toyswap

// Dragging toys from the trade shelf onto the table, on the real game: which way a drag
// goes, the lifted picture and its height limit, the drop and what the first drop wakes.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "game/economy/PriceManager.h"
#include "game/fx/TutorialHint.h"
#include "game/shelf/ShelfPlay.h"
#include "game/trade/InstatiatedSprite.h"
#include "game/trade/TableLayout.h"
#include "game/trade/TradeTableManager.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

namespace toyswap {
namespace {

using testing::ShelfPlay;

// Holder also gives null when no button has this id, so the answer means something only for a toy
// on the tab being shown.
bool Lifted(ShelfPlay& play, const std::string& id) {
  return play.Holder(id) == nullptr;  // carried on the canvas, off its button
}

// The carried picture keeps the same name whichever toy it belongs to, so this finds a picture in
// flight but not whose it is. Null means that nothing is being carried.
engine::GameObject* LiftedHolder(ShelfPlay& play) {
  return play.View()->GameCanvas->FindChild("PictureHolder");
}

// A first move lifts when its vertical part is at least as large as its horizontal part, up or
// down alike: {10, 3} scrolls, {3, 10} and {-4, -11} lift, and the tie {7.5, 7.5} lifts.
TEST(DragDirection, TheFirstMovementDecidesBetweenScrollingAndLifting) {
  const struct {
    engine::Vec2 first;
    bool lifts;
  } cases[] = {{{10, 3}, false},     {{-12, 4}, false}, {{3, 10}, true},
               {{7.5f, 7.5f}, true}, {{-9, 9}, true},   {{-4, -11}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first.x) + ", " + std::to_string(c.first.y));
    ShelfPlay play;
    engine::ScrollView* scroller = play.View()->Scroller.Get();
    // Taken once before the press, so that later points are measured from a fixed spot even if
    // scrolling shifts the button.
    const engine::Vec2 from = play.Centre("Popit0");
    play.Press(from);
    play.MoveTo(from + c.first);  // one move past the drag threshold
    EXPECT_EQ(Lifted(play, "Popit0"), c.lifts);
    // One gesture has one owner: the scroller is dragging exactly when the picture was not lifted.
    EXPECT_EQ(scroller->IsDragging(), !c.lifts);
    // Later movements follow the decision, whatever their own direction.
    play.MoveTo(from + c.first + engine::Vec2{0, 60});
    play.MoveTo(from + c.first + engine::Vec2{80, 60});
    EXPECT_EQ(Lifted(play, "Popit0"), c.lifts);
    if (c.lifts) {
      // The press was on the centre, so the picture sits right under the finger with no offset: a
      // first move of {3, 10} ends at from + {83, 70}.
      const engine::Vec3 at = LiftedHolder(play)->Position();
      const engine::Vec2 expected = from + c.first + engine::Vec2{80, 60};
      EXPECT_EQ((engine::Vec2{at.x, at.y}), expected);
    }
    play.Release();  // over the shelf: nothing placed, the picture snaps back
    EXPECT_FALSE(Lifted(play, "Popit0"));
    // A zero local position means the picture is back at its rest place under the button, not
    // merely attached to it again.
    EXPECT_EQ(play.Holder("Popit0")->LocalPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_FALSE(scroller->IsDragging());
    EXPECT_EQ(play.View()->UserHolder->ChildCount(), 0u);
  }
}

TEST(DragLift, TheLiftedPictureStaysBelowTheTablesHeightLimit) {
  ShelfPlay play;
  const engine::Vec2 from = play.Centre("Popit1");
  // The line between the table's halves, where the table stands on this screen.
  const float lineY = table_layout::WorldY(*play.View()->TradeTable.Get(), table_layout::kSplitY);
  const float limitY = play.Screen({0, lineY}).y;
  play.Press(from);
  play.MoveTo({from.x, from.y + 20});
  play.MoveTo({500, limitY - 30});
  engine::GameObject* holder = LiftedHolder(play);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->Position().y, limitY - 30);
  play.MoveTo({620, limitY + 200});  // above the line: sideways only
  EXPECT_EQ(holder->Position().x, 620.0f);
  EXPECT_EQ(holder->Position().y, limitY - 30);
  play.MoveTo({400, limitY + 1});
  EXPECT_EQ(holder->Position().x, 400.0f);
  EXPECT_EQ(holder->Position().y, limitY - 30);
  play.MoveTo({450, limitY - 100});  // back below: it follows again
  EXPECT_EQ(holder->Position().y, limitY - 100);
  play.Release();
}

// Carried over the table, the lifted picture eases to the size the toy will have there;
// back over the shelf it grows to its lifted size again.
TEST(DragLift, OverTheTableThePictureTakesTheTableToysSize) {
  ShelfPlay play;
  const engine::Vec2 from = play.Centre("Popit1");
  play.Press(from);
  play.MoveTo({from.x, from.y + 20});
  engine::GameObject* holder = LiftedHolder(play);
  ASSERT_NE(holder, nullptr);
  const float lifted = holder->LossyScale().x;
  const engine::GameObject* table = play.View()->TradeTable.Get();
  const engine::Vec3 room = table->TransformPoint(table_layout::kUserHolder);
  play.MoveTo(play.Screen({room.x, room.y}));
  play.game.Wait(0.6);
  // The table toy's width on the screen, over the lifted picture's own (170 pixels).
  const float toy =
      play.Screen({table_layout::kToySize * table->LossyScale().x, 0}).x - play.Screen({0, 0}).x;
  EXPECT_NEAR(holder->LossyScale().x * 170.0f, toy, 2.0f);
  EXPECT_LT(holder->LossyScale().x, lifted);
  play.MoveTo({from.x, from.y + 40});
  play.game.Wait(0.6);
  EXPECT_NEAR(holder->LossyScale().x, lifted, 1e-2f);
  play.Release();
}

TEST(Drop, AToyIsPutDownUnderTheFingerAndHopsIntoThePlayersRoom) {
  // Points on the table (its own frame), where the toy is put down and where it settles:
  // under the finger but never past the line between the halves, then inside the room
  // around the player's holder.
  using namespace table_layout;
  const float top = kUserHolder.y + kPileHalf.y, bottom = kUserHolder.y - kPileHalf.y;
  const struct {
    engine::Vec2 table;
    engine::Vec2 placed;
    engine::Vec2 settled;
  } cases[] = {{{0.9f, 3.4f}, {0.9f, kSplitY}, {0.9f, top}},
               {{-0.6f, 0.7f}, {-0.6f, 0.7f}, {-0.6f, bottom}},
               {{1.4f, 1.8f}, {1.4f, 1.8f}, {1.4f, 1.8f}},
               {{2.6f, 1.5f}, {2.6f, 1.5f}, {kPileHalf.x, 1.5f}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.table.x) + ", " + std::to_string(c.table.y));
    ShelfPlay play;
    const engine::GameObject* table = play.View()->TradeTable.Get();
    const auto world = [&](engine::Vec2 p) { return table->TransformPoint({p.x, p.y, 0}); };
    const engine::Vec3 at = world(c.table);
    play.DragToy("Popit0", play.Screen({at.x, at.y}));
    engine::GameObject* toy = play.View()->UserHolder->FindChild("Popit0");
    ASSERT_NE(toy, nullptr);
    // Put down there (a frame or two of the hop may have run).
    const engine::Vec3 placed = world(c.placed);
    const engine::Vec3 settled = world(c.settled);
    for (const auto& [now, from, to] : {std::tuple{toy->Position().x, placed.x, settled.x},
                                        std::tuple{toy->Position().y, placed.y, settled.y}}) {
      EXPECT_GE(now, std::min(from, to) - 1e-3f);
      EXPECT_LE(now, std::max(from, to) + 1e-3f);
    }
    EXPECT_EQ(toy->GetComponent<InstatiatedSprite>()->ItemID(), "Popit0");
    EXPECT_EQ(toy->GetComponent<InstatiatedSprite>()->Mine->SortingOrder(), 3);
    play.game.Wait(0.12);
    EXPECT_NEAR(toy->Position().x, settled.x, 1e-3f);
    EXPECT_NEAR(toy->Position().y, settled.y, 1e-3f);
    // The stars burst on the toy and go with it as it settles.
    ASSERT_NE(toy->FindChild("StarsParticles"), nullptr);
    EXPECT_NEAR(toy->FindChild("StarsParticles")->Position().x, settled.x, 1e-3f);
    EXPECT_NEAR(toy->FindChild("StarsParticles")->Position().y, settled.y, 1e-3f);
  }
}

TEST(Drop, TheFirstDropWakesTheTableAndTheSecondDoesNot) {
  ShelfPlay play;
  ViewManager* view = play.View();
  TradeTableManager* table = TradeTableManager::Instance();
  EXPECT_TRUE(play.game.IsActive("FingerTutorial"));  // a fresh installation
  const int before = PriceManager::Instance()->DoesUserOwnItem("Popit1");
  play.DragToy("Popit1", play.Screen({0.2f, 1.8f}));
  EXPECT_EQ(PriceManager::Instance()->DoesUserOwnItem("Popit1"), before - 1);
  EXPECT_EQ(play.Shelf("Popit1")->HasAmountText->GetText(), std::to_string(before - 1));
  EXPECT_EQ(table->UserScore, 3);
  for (const char* name : {"UserAdd", "UserAccept", "UserRefuse"}) {
    engine::GameObject* b = play.game.Find(name);
    EXPECT_TRUE(b->GetComponent<engine::BoxCollider2D>()->Enabled()) << name;
    EXPECT_EQ(b->GetComponent<engine::SpriteRenderer>()->GetColor().a, 1.0f) << name;
  }
  // The lesson moves on from the drag to the trade button.
  EXPECT_TRUE(play.game.IsActive("FingerTutorial"));
  EXPECT_EQ(view->FingerTutorial->GetComponent<TutorialHint>()->Showing(),
            TutorialHint::Step::Trade);
  EXPECT_EQ(view->BotHolder->ChildCount(), 1u);  // the bot answers with a toy of its own
  EXPECT_TRUE(play.game.IsActive("BotHand"));
  EXPECT_GT(table->BotScore, 0);
  play.game.Wait(2.0);
  EXPECT_FALSE(play.game.IsActive("BotHand"));
  EXPECT_TRUE(table->CanAct());

  play.DragToy("Popit0", play.Screen({-0.5f, 1.6f}));
  EXPECT_FALSE(play.game.IsActive("FingerTutorial"));  // gone at the next touch
  EXPECT_EQ(view->UserHolder->ChildCount(), 2u);
  EXPECT_EQ(view->BotHolder->ChildCount(), 1u);
  EXPECT_FALSE(play.game.IsActive("BotHand"));
  EXPECT_EQ(table->UserScore, 5);
}

TEST(Drop, TheLastPieceTurnsTheButtonForSaleAndItDragsNoMore) {
  ShelfPlay play;
  const int pieces = PriceManager::Instance()->DoesUserOwnItem("Popit0");
  // The loop below must use up the stock exactly, so a different starting count stops the test
  // here.
  ASSERT_EQ(pieces, 3);
  // The drops land side by side at x = -1.0, -0.2 and 0.6, each using one piece.
  for (int i = 0; i < pieces; ++i)
    play.DragToy("Popit0", play.Screen({-1.0f + 0.8f * static_cast<float>(i), 1.5f}));
  EXPECT_EQ(PriceManager::Instance()->DoesUserOwnItem("Popit0"), 0);
  TradableBtn* button = play.Shelf("Popit0");
  EXPECT_FALSE(button->CanUse());
  EXPECT_TRUE(button->PriceLock->ActiveSelf());
  EXPECT_TRUE(button->LockIndicator->ActiveSelf());
  EXPECT_FALSE(button->CountNotification->ActiveSelf());
  EXPECT_EQ(button->PricreText->GetText(), "40");
  // A drag of it now lifts nothing and drops nothing.
  const engine::Vec2 from = play.Centre("Popit0");
  play.Press(from);
  play.MoveTo({from.x, from.y + 30});
  play.MoveTo(play.Screen({0, 1.5f}));
  EXPECT_FALSE(Lifted(play, "Popit0"));
  play.Release();
  // The three toys from the loop remain and no fourth has joined them.
  EXPECT_EQ(play.View()->UserHolder->ChildCount(), 3u);
}

// A drag that began as a scroll stays one: ending it over the table places nothing.
TEST(Drop, ASidewaysDragThatEndsOverTheTableOnlyScrolls) {
  ShelfPlay play;
  const int owned = PriceManager::Instance()->DoesUserOwnItem("Popit0");
  const engine::Vec2 from = play.Centre("Popit0");
  play.Press(from);
  play.MoveTo(from + engine::Vec2{14, 2});  // scrolls
  // This move is free to climb steeply towards the table; it would lift if the direction were
  // judged again on each move.
  play.MoveTo(play.Screen({0.4f, 2.0f}));
  EXPECT_FALSE(Lifted(play, "Popit0"));
  play.Release();
  EXPECT_EQ(play.View()->UserHolder->ChildCount(), 0u);
  EXPECT_EQ(PriceManager::Instance()->DoesUserOwnItem("Popit0"), owned);
}

TEST(Drop, AToyForSaleIsNeitherLiftedNorPlaced) {
  ShelfPlay play;
  ASSERT_EQ(PriceManager::Instance()->DoesUserOwnItem("Popit2"), 0);
  // Position is taken in the scene rather than relative to the button, so the later comparison
  // would also notice the shelf scrolling beneath it.
  const engine::Vec3 rest = play.Holder("Popit2")->Position();
  const engine::Vec2 from = play.Centre("Popit2");
  play.Press(from);
  play.MoveTo({from.x, from.y + 30});
  play.MoveTo(play.Screen({0, 1.5f}));
  EXPECT_FALSE(Lifted(play, "Popit2"));
  EXPECT_EQ(play.Holder("Popit2")->Position(), rest);
  play.Release();
  EXPECT_EQ(play.View()->UserHolder->ChildCount(), 0u);
  EXPECT_EQ(PriceManager::Instance()->GetCoins(), 200);  // a drag is not a tap: nothing bought
}

TEST(Drop, ARebuiltShelfTakesALiftedPictureWithIt) {
  ShelfPlay play;
  const engine::Vec2 from = play.Centre("Popit0");
  play.Press(from);
  play.MoveTo({from.x, from.y + 40});
  // Without a picture in the air first, the null check after the rebuild would pass without
  // proving anything.
  ASSERT_NE(LiftedHolder(play), nullptr);
  play.View()->GenerateToys(1);  // a tab press mid-drag destroys the button
  // A frame passes before the check, so the picture need not vanish within the GenerateToys call
  // itself.
  play.game.Frames(1);
  EXPECT_EQ(LiftedHolder(play), nullptr);
  // The finger is still down although its button has gone; letting go must cope with that and
  // place no toy.
  play.Release();
  EXPECT_EQ(play.View()->UserHolder->ChildCount(), 0u);
}

}  // namespace
}  // namespace toyswap

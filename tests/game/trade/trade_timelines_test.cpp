// The timelines that act the bot's answers out: the player's hand, the bot's hand and the
// swap of the piles, frame by frame at 1/60 s.
#include <gtest/gtest.h>

#include <cmath>

#include "game/trade/TableRig.h"

namespace toyswap {
namespace {

using testing::TableRig;

// Where a piece of the table stands in the table's own frame.
void ExpectAt(engine::GameObject* o, engine::Vec3 p) {
  const engine::Vec3 at = o->LocalPosition();
  EXPECT_NEAR(at.x, p.x, 1e-4f) << o->Name();
  EXPECT_NEAR(at.y, p.y, 1e-4f) << o->Name();
  EXPECT_NEAR(at.z, p.z, 1e-4f) << o->Name();
}

TEST(Hands, ThePlayersHandRisesToAFixedHeightUnderTheButtonPressesAndGoes) {
  TableRig rig;
  engine::GameObject* button = rig.view->UserAdd.Get();
  button->SetLocalPosition({1.2f, -0.5f, 0});
  rig.SetScores(10, 15);  // refused
  rig.TouchAdd();
  engine::GameObject* hand = rig.UserHand();
  EXPECT_TRUE(hand->ActiveSelf());
  ExpectAt(hand, {0, -8, 0});
  rig.Frames(12);
  EXPECT_GT(hand->LocalPosition().y, -8.0f);
  EXPECT_LT(hand->LocalPosition().y, -0.8f);
  rig.Frames(12);  // 0.4 s: arrived, whatever the button's own height
  ExpectAt(hand, {1.2f, -0.8f, 0});
  rig.Frames(6);  // pressing: the hand swells, the button gives way
  EXPECT_NE(hand->LocalScale(), (engine::Vec3{1, 1, 1}));
  EXPECT_NE(button->LocalScale(), (engine::Vec3{1, 1, 1}));
  rig.Frames(30);  // 1.0 s: still there, the press over
  ExpectAt(hand, {1.2f, -0.8f, 0});
  EXPECT_EQ(hand->LocalScale(), (engine::Vec3{1, 1, 1}));
  EXPECT_EQ(button->LocalScale(), (engine::Vec3{1, 1, 1}));
  rig.Frames(23);
  EXPECT_TRUE(hand->ActiveSelf());
  EXPECT_FALSE(rig.AngryShown());
  rig.Frames(1);  // 1.4 s: gone, and the answer follows
  ExpectAt(hand, {0, -8, 0});
  EXPECT_FALSE(hand->ActiveSelf());
  EXPECT_TRUE(rig.AngryShown());
}

// The bot's fingertip, 0.4 below the middle of its hand's picture, wherever the arm points.
engine::Vec3 Fingertip(const engine::GameObject* hand) {
  return hand->TransformPoint({0, -0.4f, 0});
}

void ExpectFingerOn(const engine::GameObject* hand, const engine::GameObject* button) {
  const engine::Vec3 tip = Fingertip(hand);
  EXPECT_NEAR(tip.x, button->Position().x, 1e-3f) << button->Name();
  EXPECT_NEAR(tip.y, button->Position().y, 1e-3f) << button->Name();
}

TEST(Hands, TheBotsHandWaitsThenPutsItsFingerOnItsButtonFromTheRobotsSide) {
  const struct {
    engine::Vec3 button;
    bool fromRight;
  } cases[] = {{{-1, 3, 0}, false}, {{0, 4.25f, 0}, true}, {{1.5f, 4.25f, 0}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button.x);
    TableRig rig;
    engine::GameObject* button = rig.trade->BotAddMoreBtn.Get();
    button->SetLocalPosition(c.button);
    int done = 0;
    rig.trade->AnimateBotHand(button, [&] {
      ++done;
      EXPECT_FALSE(rig.BotHand()->ActiveSelf()) << "hidden before the follow-up runs";
    });
    engine::GameObject* hand = rig.BotHand();
    EXPECT_TRUE(hand->ActiveSelf());
    const engine::Vec3 park = hand->LocalPosition();
    // It waits out along its arm, above the table and on the button's side of the robot.
    EXPECT_GT(park.y, table_layout::kTop);
    EXPECT_EQ(park.x > 0, c.fromRight);
    rig.Frames(24);  // 0.4 s of thinking
    ExpectAt(hand, park);
    rig.Frames(24);  // 0.8 s
    ExpectFingerOn(hand, button);
    // The arm runs from the finger out to the robot's side, never over its face (the
    // robot's screen, in the table's frame).
    for (float along = 0.0f; along <= 1.6f; along += 0.1f) {
      const engine::Vec3 arm =
          rig.table->InverseTransformPoint(hand->TransformPoint({0, along, 0}));
      EXPECT_FALSE(std::abs(arm.x) < 0.65f && arm.y > 4.9f && arm.y < 5.85f)
          << "over the face at " << arm.x << ", " << arm.y;
    }
    rig.Frames(36);  // 1.4 s: pressed, about to leave
    ExpectFingerOn(hand, button);
    EXPECT_EQ(button->LocalScale(), (engine::Vec3{1, 1, 1}));
    rig.Frames(23);
    EXPECT_EQ(done, 0);
    rig.Frames(1);  // 1.8 s
    EXPECT_EQ(done, 1);
    ExpectAt(hand, park);
    EXPECT_FALSE(hand->ActiveSelf());
  }
}

TEST(Hands, ABotHandCalledAgainStartsOverAndDropsTheFirstFollowUp) {
  TableRig rig;
  engine::GameObject* first = rig.trade->BotAddMoreBtn.Get();
  engine::GameObject* second = rig.trade->BotCancelBtn.Get();
  int firstDone = 0;
  int secondDone = 0;
  rig.trade->AnimateBotHand(first, [&] { ++firstDone; });
  rig.Frames(54);  // 0.9 s: mid-press, hand and button both punching
  EXPECT_NE(first->LocalScale(), (engine::Vec3{1, 1, 1}));
  rig.trade->AnimateBotHand(second, [&] { ++secondDone; });
  EXPECT_GT(rig.BotHand()->LocalPosition().y, table_layout::kTop);  // back out of sight
  EXPECT_EQ(rig.BotHand()->LocalScale(), (engine::Vec3{1, 1, 1}));
  EXPECT_EQ(first->LocalScale(), (engine::Vec3{1, 1, 1}));
  rig.Frames(48);
  ExpectFingerOn(rig.BotHand(), second);
  rig.Wait(1.5);
  EXPECT_EQ(firstDone, 0);
  EXPECT_EQ(secondDone, 1);
}

TEST(Hands, AnAcceptedTradeRunsBothHandsTogetherThenSwapsThePiles) {
  TableRig rig;
  engine::GameObject* bot = rig.view->BotHolder.Get();
  engine::GameObject* user = rig.view->UserHolder.Get();
  bot->SetLocalPosition({0.5f, 3, 0});
  user->SetLocalPosition({0, 1, 0});
  rig.SetScores(10, 10);
  rig.TouchTrade();
  EXPECT_TRUE(rig.UserHand()->ActiveSelf());
  EXPECT_TRUE(rig.BotHand()->ActiveSelf());
  rig.Frames(84);  // 1.4 s: the player's hand is back and the swap sets off
  ExpectAt(bot, {0.5f, 3, 0});
  EXPECT_TRUE(rig.trade->IsTradePlaying());
  rig.Frames(24);  // 1.8 s: the piles pass each other across the middle, shrunk
  ExpectAt(bot, {-table_layout::kSwapArcX, 2, 0});
  ExpectAt(user, {table_layout::kSwapArcX, 2, 0});
  EXPECT_NEAR(bot->LocalScale().x, table_layout::kSwapArcScale, 1e-4f);
  EXPECT_NEAR(user->LocalScale().y, table_layout::kSwapArcScale, 1e-4f);
  EXPECT_FALSE(rig.BotHand()->ActiveSelf());  // the bot's hand ran 0 to 1.8 s
  rig.Frames(23);
  EXPECT_EQ(rig.winPanel->shown, 0);
  rig.Frames(1);  // 2.2 s: each pile in the other's place, and the win
  ExpectAt(bot, {0, 1, 0});
  ExpectAt(user, {0.5f, 3, 0});
  EXPECT_EQ(bot->LocalScale(), (engine::Vec3{1, 1, 1}));
  EXPECT_EQ(user->LocalScale(), (engine::Vec3{1, 1, 1}));
  EXPECT_EQ(rig.winPanel->shown, 1);
  rig.Wait(2.0);
  EXPECT_EQ(rig.winPanel->shown, 1);
}

TEST(Hands, ACancelPressesBothCancelButtonsInTurnThenLoses) {
  TableRig rig;
  rig.SetScores(3, 0);
  rig.TouchCancel();
  rig.Frames(84);
  EXPECT_FALSE(rig.UserHand()->ActiveSelf());
  EXPECT_TRUE(rig.BotHand()->ActiveSelf());
  rig.Frames(48);  // 2.2 s: the bot's hand on its cancel button
  ExpectFingerOn(rig.BotHand(), rig.trade->BotCancelBtn.Get());
  rig.Frames(59);
  EXPECT_EQ(rig.losePanel->shown, 0);
  rig.Frames(1);  // 3.2 s
  EXPECT_EQ(rig.losePanel->shown, 1);
}

TEST(TableToys, EveryNewTableToyPunchesWhereItIsPut) {
  TableRig rig;
  for (const float y : {-0.3f, 0.0f, 0.2f}) {
    engine::GameObject* toy =
        rig.Scene().Instantiate(rig.trade->DropObject, rig.view->UserHolder.Get(), true);
    toy->SetLocalPosition({0.3f, y, 0});
    toy->GetComponent<InstatiatedSprite>()->InitiateItem(nullptr, 9, "Popit0");
    rig.Frames(3);
    EXPECT_NE(toy->LocalScale(), (engine::Vec3{1, 1, 1}));
    EXPECT_EQ(toy->LocalScale().z, 1.0f);  // the punch leaves depth alone
    rig.Wait(0.5);
    EXPECT_EQ(toy->LocalScale(), (engine::Vec3{1, 1, 1}));
    EXPECT_EQ(toy->LocalPosition(), (engine::Vec3{0.3f, y, 0}));
  }
}

}  // namespace
}  // namespace toyswap

// The timelines that act the bot's answers out: the player's hand, the bot's hand and the
// swap of the piles, frame by frame at 1/60 s.
#include <gtest/gtest.h>

#include "game/trade/TableRig.h"

namespace toyswap {
namespace {

using testing::TableRig;

void ExpectAt(engine::GameObject* o, engine::Vec3 p) {
  const engine::Vec3 at = o->Position();
  EXPECT_NEAR(at.x, p.x, 1e-4f) << o->Name();
  EXPECT_NEAR(at.y, p.y, 1e-4f) << o->Name();
  EXPECT_NEAR(at.z, p.z, 1e-4f) << o->Name();
}

TEST(Hands, ThePlayersHandRisesToAFixedHeightUnderTheButtonPressesAndGoes) {
  TableRig rig;
  engine::GameObject* button = rig.view->UserAdd.Get();
  button->SetPosition({1.2f, -0.5f, 0});
  rig.SetScores(10, 15);  // refused
  rig.TouchAdd();
  engine::GameObject* hand = rig.UserHand();
  EXPECT_TRUE(hand->ActiveSelf());
  ExpectAt(hand, {0, -8, 0});
  rig.Frames(12);
  EXPECT_GT(hand->Position().y, -8.0f);
  EXPECT_LT(hand->Position().y, -0.8f);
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

TEST(Hands, TheBotsHandWaitsThenStopsJustAboveItsButton) {
  TableRig rig;
  engine::GameObject* button = rig.trade->BotAddMoreBtn.Get();
  button->SetPosition({-1, 3, 0});
  int done = 0;
  rig.trade->AnimateBotHand(button, [&] {
    ++done;
    EXPECT_FALSE(rig.BotHand()->ActiveSelf()) << "hidden before the follow-up runs";
  });
  engine::GameObject* hand = rig.BotHand();
  EXPECT_TRUE(hand->ActiveSelf());
  rig.Frames(24);  // 0.4 s of thinking
  ExpectAt(hand, {0, 9, 0});
  rig.Frames(24);  // 0.8 s
  ExpectAt(hand, {-1, 3.4f, 0});
  rig.Frames(36);  // 1.4 s: pressed, about to leave
  ExpectAt(hand, {-1, 3.4f, 0});
  EXPECT_EQ(button->LocalScale(), (engine::Vec3{1, 1, 1}));
  rig.Frames(23);
  EXPECT_EQ(done, 0);
  rig.Frames(1);  // 1.8 s
  EXPECT_EQ(done, 1);
  ExpectAt(hand, {0, 9, 0});
  EXPECT_FALSE(hand->ActiveSelf());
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
  ExpectAt(rig.BotHand(), {0, 9, 0});
  EXPECT_EQ(rig.BotHand()->LocalScale(), (engine::Vec3{1, 1, 1}));
  EXPECT_EQ(first->LocalScale(), (engine::Vec3{1, 1, 1}));
  rig.Frames(48);
  ExpectAt(rig.BotHand(), {1.5f, 3.4f, 0});
  rig.Wait(1.5);
  EXPECT_EQ(firstDone, 0);
  EXPECT_EQ(secondDone, 1);
}

TEST(Hands, AnAcceptedTradeRunsBothHandsTogetherThenSwapsThePiles) {
  TableRig rig;
  engine::GameObject* bot = rig.view->BotHolder.Get();
  engine::GameObject* user = rig.view->UserHolder.Get();
  bot->SetPosition({0.5f, 2, 0});
  user->SetPosition({0, -1, 0});
  rig.SetScores(10, 10);
  rig.TouchTrade();
  EXPECT_TRUE(rig.UserHand()->ActiveSelf());
  EXPECT_TRUE(rig.BotHand()->ActiveSelf());
  rig.Frames(84);  // 1.4 s: the player's hand is back and the swap sets off
  ExpectAt(bot, {0.5f, 2, 0});
  EXPECT_TRUE(rig.trade->IsTradePlaying());
  rig.Frames(24);  // 1.8 s: the piles have stepped aside
  ExpectAt(bot, {-2.3f, 2, 0});
  ExpectAt(user, {2.9f, -1, 0});
  EXPECT_FALSE(rig.BotHand()->ActiveSelf());  // the bot's hand ran 0 to 1.8 s
  rig.Frames(23);
  EXPECT_EQ(rig.winPanel->shown, 0);
  rig.Frames(1);  // 2.2 s: each pile in the other's place, and the win
  ExpectAt(bot, {0, -1, 0});
  ExpectAt(user, {0.5f, 2, 0});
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
  ExpectAt(rig.BotHand(), {1.5f, 3.4f, 0});
  rig.Frames(59);
  EXPECT_EQ(rig.losePanel->shown, 0);
  rig.Frames(1);  // 3.2 s
  EXPECT_EQ(rig.losePanel->shown, 1);
}

TEST(TableToys, ANewToyBelowTheLowerLineRisesToItAndEveryToyPunches) {
  TableRig rig;
  const struct {
    float y;
    float settled;
  } cases[] = {{0.7f, 1.1f}, {1.1f, 1.1f}, {2.0f, 2.0f}};
  for (const auto& c : cases) {
    engine::GameObject* toy =
        rig.Scene().Instantiate(rig.trade->DropObject, rig.view->UserHolder.Get(), true);
    toy->SetPosition({0.3f, c.y, 0});
    toy->GetComponent<InstatiatedSprite>()->InitiateItem(nullptr, 9, "Popit0");
    rig.Frames(3);
    EXPECT_NE(toy->LocalScale(), (engine::Vec3{1, 1, 1}));
    EXPECT_EQ(toy->LocalScale().z, 1.0f);  // the punch leaves depth alone
    rig.Wait(0.1);
    EXPECT_NEAR(toy->Position().y, c.settled, 1e-5f);
    rig.Wait(0.4);
    EXPECT_EQ(toy->LocalScale(), (engine::Vec3{1, 1, 1}));
    EXPECT_NEAR(toy->Position().y, c.settled, 1e-5f);
    EXPECT_EQ(toy->Position().x, 0.3f);
  }
}

}  // namespace
}  // namespace toyswap

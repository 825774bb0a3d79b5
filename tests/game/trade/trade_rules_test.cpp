// The bot's rules at the trade table: the fairness value, the classification, every row of
// the decision table for each of the three actions (the coin toss forced both ways), the
// guard and the two flags across a trade game, and the game reset.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "game/trade/TableRig.h"

namespace toyswap {
namespace {

using testing::TableRig;

TEST(TradeScores, FairnessAndClassification) {
  const struct {
    std::int32_t user, bot;
    float fairness;
    TradeFairness kind;
  } cases[] = {
      {0, 0, 0.5f, TradeFairness::unfair},
      {0, 7, 1.5f, TradeFairness::unfair},
      {12, 4, 0.0f, TradeFairness::bothappy},
      {10, 10, 0.5f, TradeFairness::fair},
      {10, 11, 1.0f / 21 + 0.5f, TradeFairness::unfair},
      {10, 12, 2.0f / 22 + 0.5f, TradeFairness::intermediate},
      {10, 14, 4.0f / 24 + 0.5f, TradeFairness::intermediate},
      {10, 15, 5.0f / 25 + 0.5f, TradeFairness::unfair},
      {7, 0, -0.5f, TradeFairness::bothappy},
  };
  TableRig rig;
  for (const auto& c : cases) {
    rig.SetScores(c.user, c.bot);
    EXPECT_FLOAT_EQ(rig.trade->ScoreFairness(), c.fairness) << c.user << " / " << c.bot;
    EXPECT_EQ(rig.trade->ShouldBotTrade(), c.kind) << c.user << " / " << c.bot;
    EXPECT_EQ(Fairness(c.bot, c.user), c.kind) << c.user << " / " << c.bot;
  }
}

// Scores are 32-bit: sums and the difference wrap as such numbers do, without overflow.
TEST(TradeScores, ExtremeScoresWrapWithoutOverflow) {
  TableRig rig;
  rig.SetScores(1, INT32_MIN);  // d = INT32_MIN - 1 wraps to INT32_MAX
  EXPECT_EQ(rig.trade->ShouldBotTrade(), TradeFairness::unfair);
  rig.SetScores(INT32_MAX, 0);
  rig.trade->AddUserScore(1);
  EXPECT_EQ(rig.trade->UserScore, INT32_MIN);
  rig.SetScores(INT32_MAX, INT32_MAX);  // the sum wraps to -2: not an empty table
  EXPECT_FLOAT_EQ(rig.trade->ScoreFairness(), 0.5f);
  rig.SetScores(INT32_MIN, 0);  // d = 0 - INT32_MIN wraps to INT32_MIN
  EXPECT_EQ(rig.trade->ShouldBotTrade(), TradeFairness::bothappy);
}

TEST(TradeScores, AddingMovesTheSliderOverAThirdOfASecond) {
  TableRig rig;
  rig.trade->AddUserScore(3);
  EXPECT_EQ(rig.trade->UserScore, 3);
  rig.Frames(1);
  EXPECT_LT(rig.view->FairnessSlider->Value(), 0.5f);
  EXPECT_GT(rig.view->FairnessSlider->Value(), 0.0f);
  rig.Wait(0.3);
  EXPECT_FLOAT_EQ(rig.view->FairnessSlider->Value(), 0.0f);  // -0.5 shows as the end
  rig.trade->AddBotScore(3);
  rig.Wait(0.3);
  EXPECT_FLOAT_EQ(rig.view->FairnessSlider->Value(), 0.5f);
}

// What one action leads to, once every timeline it starts has played out (in the order of
// BotAnswer::Kind).
enum class Outcome { Refuse, BotAdds, Accept, Lose };

const char* Name(Outcome o) {
  switch (o) {
    case Outcome::Refuse:
      return "refuse";
    case Outcome::BotAdds:
      return "bot adds";
    case Outcome::Accept:
      return "accept";
    case Outcome::Lose:
      return "lose";
  }
  return "?";
}

enum class Action { AddMore, Trade, Cancel };  // in the order of TableAction

struct Played {
  Outcome outcome;
  std::int32_t reward;
  int draws;  // coin tosses made when the button was touched
};

Played Play(std::int32_t user, std::int32_t bot, Action action, int toss) {
  TableRig rig(7);
  rig.SetScores(user, bot);
  rig.ForceToss(toss);
  // A copy of the source tells how many tosses the touch made.
  engine::Random probe = rig.Scene().Rng();
  switch (action) {
    case Action::AddMore:
      rig.TouchAdd();
      break;
    case Action::Trade:
      rig.TouchTrade();
      break;
    case Action::Cancel:
      rig.TouchCancel();
      break;
  }
  const std::uint64_t next = rig.Scene().Rng().Next();
  int draws = 0;
  for (; draws < 3 && probe.Next() != next; ++draws) {
  }
  const std::int32_t reward = rig.trade->Reward();
  rig.Wait(3.5);
  Outcome outcome = Outcome::Refuse;
  if (rig.winPanel->shown > 0) {
    outcome = Outcome::Accept;
  } else if (rig.losePanel->shown > 0) {
    outcome = Outcome::Lose;
  } else if (rig.BotToys() > 0) {
    outcome = Outcome::BotAdds;
  } else {
    EXPECT_GT(rig.refusal->shown, 0) << "a refusal shows the bot's message";
  }
  EXPECT_EQ(rig.winPanel->shown + rig.losePanel->shown,
            outcome == Outcome::Refuse || outcome == Outcome::BotAdds ? 0 : 1);
  // Refusals and the bot's toy hand the table back; a decided game keeps it locked.
  const bool decided = outcome == Outcome::Accept || outcome == Outcome::Lose;
  EXPECT_EQ(rig.trade->CanAct(), !decided);
  EXPECT_EQ(rig.trade->IsLocked(), decided);
  return {outcome, reward, draws};
}

TEST(TradeRules, EveryRowOfTheDecisionTable) {
  const struct {
    std::int32_t user, bot;
    Action action;
    int toss;
    Outcome outcome;
    std::int32_t reward;
    int draws;
  } cases[] = {
      // Nothing of the player's on the table: refused whatever the bot has.
      {0, 0, Action::AddMore, 1, Outcome::Refuse, 0, 0},
      {0, 7, Action::AddMore, 1, Outcome::Refuse, 0, 0},
      {0, 7, Action::Trade, 1, Outcome::Refuse, 0, 0},
      {0, 0, Action::Cancel, 1, Outcome::Lose, 0, 0},
      // d <= -1
      {12, 4, Action::AddMore, 0, Outcome::BotAdds, 0, 0},
      {12, 4, Action::Trade, 0, Outcome::Accept, 50, 0},
      {5, 4, Action::Trade, 0, Outcome::Accept, 50, 0},
      {12, 4, Action::Cancel, 0, Outcome::Lose, 0, 0},
      // d = 0
      {10, 10, Action::AddMore, 0, Outcome::BotAdds, 0, 0},
      {10, 10, Action::Trade, 0, Outcome::Accept, 150, 0},
      {10, 10, Action::Cancel, 0, Outcome::Lose, 0, 0},
      // d = 1: refused without a toss
      {10, 11, Action::AddMore, 1, Outcome::Refuse, 0, 0},
      {10, 11, Action::Trade, 1, Outcome::Refuse, 0, 0},
      {10, 11, Action::Cancel, 1, Outcome::Lose, 0, 0},
      // 2 <= d <= 4: one toss decides
      {10, 12, Action::AddMore, 0, Outcome::Refuse, 0, 1},
      {10, 12, Action::AddMore, 1, Outcome::BotAdds, 0, 1},
      {10, 13, Action::Trade, 0, Outcome::Refuse, 0, 1},
      {10, 13, Action::Trade, 1, Outcome::Accept, 200, 1},
      {10, 14, Action::AddMore, 1, Outcome::BotAdds, 0, 1},
      {10, 14, Action::Trade, 1, Outcome::Accept, 200, 1},
      {10, 14, Action::Trade, 0, Outcome::Refuse, 0, 1},
      {10, 13, Action::Cancel, 1, Outcome::Lose, 0, 0},
      // d >= 5
      {10, 15, Action::AddMore, 1, Outcome::Refuse, 0, 0},
      {10, 15, Action::Trade, 1, Outcome::Refuse, 0, 0},
      {1, 90, Action::Trade, 1, Outcome::Refuse, 0, 0},
      {10, 15, Action::Cancel, 1, Outcome::Lose, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.user) + " / " + std::to_string(c.bot) + ", action " +
                 std::to_string(static_cast<int>(c.action)) + ", toss " + std::to_string(c.toss));
    // The bot's rule as a plain function, then played out at the table.
    const BotAnswer rule =
        Decide(c.bot, c.user, static_cast<TableAction>(c.action), [&] { return c.toss; });
    EXPECT_EQ(static_cast<int>(rule.kind), static_cast<int>(c.outcome));
    EXPECT_EQ(rule.reward, c.reward);
    EXPECT_EQ(rule.tossed, c.draws == 1);
    const Played p = Play(c.user, c.bot, c.action, c.toss);
    EXPECT_EQ(p.outcome, c.outcome) << Name(p.outcome) << " instead of " << Name(c.outcome);
    EXPECT_EQ(p.reward, c.reward);
    EXPECT_EQ(p.draws, c.draws);
  }
}

TEST(TradeRules, ATouchWhileTheHandMovesIsIgnoredAndTheNextIsTakenAtItsEnd) {
  TableRig rig;
  rig.SetScores(10, 15);  // every AddMore is refused
  rig.TouchAdd();
  rig.Frames(30);
  rig.TouchAdd();  // half-way: ignored
  rig.TouchTrade();
  rig.Frames(53);  // 83 frames: the hand is not back yet
  EXPECT_FALSE(rig.trade->CanAct());
  EXPECT_FALSE(rig.AngryShown());
  rig.Frames(1);  // 1.4 s: the refusal, and the table is free again
  EXPECT_TRUE(rig.AngryShown());
  EXPECT_TRUE(rig.trade->CanAct());
  rig.Wait(1.0);
  EXPECT_EQ(rig.winPanel->shown, 0);
  // The next touch is taken at once and refused the same way.
  rig.trade->BotAngryMessage->SetActive(false);
  rig.TouchAdd();
  EXPECT_FALSE(rig.trade->CanAct());
  rig.Wait(1.4);
  EXPECT_TRUE(rig.AngryShown());
}

TEST(TradeRules, AfterTheBotAddsTheTableWaitsForItsToyToLand) {
  TableRig rig;
  rig.SetScores(10, 10);
  rig.TouchAdd();
  rig.Frames(84);  // the player's hand is back: the bot's toy sets off
  EXPECT_EQ(rig.BotToys(), 1u);
  EXPECT_EQ(rig.trade->BotScore, 11);  // counted at once, while it flies
  EXPECT_TRUE(rig.BotHand()->ActiveSelf());
  rig.Frames(35);
  EXPECT_FALSE(rig.trade->CanAct());
  rig.TouchAdd();  // ignored: the toy is still in the air
  rig.Frames(1);   // 2.0 s: landed
  EXPECT_TRUE(rig.trade->CanAct());
  rig.Wait(1.5);
  EXPECT_EQ(rig.BotToys(), 1u);
  EXPECT_FALSE(rig.AngryShown());
}

TEST(TradeRules, ADecidedGameIgnoresEveryTouchUntilTheReset) {
  for (const bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "accepted" : "cancelled");
    TableRig rig;
    rig.SetScores(10, 10);
    accept ? rig.TouchTrade() : rig.TouchCancel();
    EXPECT_TRUE(rig.trade->IsLocked());
    rig.Wait(3.5);
    // A pop-up that opens and closes hands the lock back to the flags, which stay shut.
    rig.trade->LockThisTable(true);
    rig.trade->LockThisTable(false);
    rig.TouchAdd();
    rig.TouchTrade();
    rig.TouchCancel();
    rig.Wait(3.5);
    EXPECT_EQ(rig.winPanel->shown + rig.losePanel->shown, 1);
    EXPECT_EQ(rig.BotToys(), 0u);
    rig.game->Reset();
    EXPECT_TRUE(rig.trade->CanAct());
    EXPECT_FALSE(rig.trade->IsLocked());
    EXPECT_EQ(rig.trade->Reward(), 0);
    EXPECT_EQ(rig.trade->UserScore, 0);
    EXPECT_EQ(rig.trade->BotScore, 0);
  }
}

TEST(TradeRules, AnOpenPopUpLocksTheTable) {
  TableRig rig;
  rig.SetScores(10, 10);
  rig.trade->LockThisTable(true);
  rig.TouchTrade();
  EXPECT_TRUE(rig.trade->CanAct());  // the guard dropped it before anything changed
  rig.Wait(2.5);
  EXPECT_EQ(rig.winPanel->shown, 0);
  rig.trade->LockThisTable(false);
  rig.TouchTrade();
  rig.Wait(2.5);
  EXPECT_EQ(rig.winPanel->shown, 1);
}

// Leaving the table while the hands or the swap move must not announce the game later.
TEST(TradeRules, AResetStopsTheTimelinesWithoutTheirFollowUps) {
  const struct {
    Action action;
    double resetAt;
  } cases[] = {{Action::Trade, 1.0},
               {Action::Trade, 1.7},
               {Action::Cancel, 0.5},
               {Action::Cancel, 2.5},
               {Action::AddMore, 1.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.action)) + " reset at " +
                 std::to_string(c.resetAt));
    TableRig rig;
    // Where the table is built with the pieces that the reset puts back.
    const engine::GameObject* placed[] = {rig.UserHand(), rig.BotHand(), rig.view->UserHolder.Get(),
                                          rig.view->BotHolder.Get()};
    std::vector<engine::Vec3> built;
    for (const engine::GameObject* o : placed)
      built.push_back(o->LocalPosition());
    rig.SetScores(10, 10);
    c.action == Action::Trade ? rig.TouchTrade()
                              : (c.action == Action::Cancel ? rig.TouchCancel() : rig.TouchAdd());
    rig.Wait(c.resetAt);
    rig.game->Reset();
    EXPECT_FALSE(rig.trade->IsUserHandPlaying());
    EXPECT_FALSE(rig.trade->IsBotHandPlaying());
    EXPECT_FALSE(rig.trade->IsTradePlaying());
    for (engine::GameObject* hand : {rig.UserHand(), rig.BotHand()}) {
      EXPECT_FALSE(hand->ActiveSelf());
      EXPECT_EQ(hand->LocalScale(), (engine::Vec3{1, 1, 1}));
    }
    EXPECT_EQ(rig.UserHand()->LocalPosition(), table_layout::kUserHandPark);
    EXPECT_EQ(rig.BotHand()->LocalPosition(), table_layout::kBotHandPark);
    EXPECT_EQ(rig.BotHand()->LocalEuler(), (engine::Vec3{}));
    for (engine::GameObject* b : {rig.view->UserAdd.Get(), rig.view->UserAccept.Get(),
                                  rig.view->UserRefuse.Get(), rig.trade->BotAddMoreBtn.Get(),
                                  rig.trade->BotTardeBtn.Get(), rig.trade->BotCancelBtn.Get()}) {
      EXPECT_EQ(b->LocalScale(), (engine::Vec3{1, 1, 1})) << b->Name();
    }
    rig.Wait(4.0);
    EXPECT_EQ(rig.winPanel->shown, 0);
    EXPECT_EQ(rig.losePanel->shown, 0);
    EXPECT_EQ(rig.BotToys(), 0u);
    EXPECT_TRUE(rig.trade->CanAct());
    EXPECT_EQ(rig.view->UserHolder->LocalPosition(), table_layout::kUserHolder);
    for (const engine::GameObject* holder : {rig.view->UserHolder.Get(), rig.view->BotHolder.Get()})
      EXPECT_EQ(holder->LocalScale(), (engine::Vec3{1, 1, 1}));
    for (std::size_t i = 0; i < built.size(); ++i)
      EXPECT_EQ(placed[i]->LocalPosition(), built[i]) << placed[i]->Name() << " left its place";
  }
}

TEST(TradeRules, AResetStopsTheSliderOnItsBalance) {
  TableRig rig;
  rig.trade->AddBotScore(4);
  rig.Frames(3);
  rig.game->Reset();
  EXPECT_FLOAT_EQ(rig.view->FairnessSlider->Value(), 0.5f);
  rig.Wait(0.5);
  EXPECT_FLOAT_EQ(rig.view->FairnessSlider->Value(), 0.5f);
}

TEST(BotToys, TheBotsToyFliesFromAboveToARandomSpotOfTheSeed) {
  TableRig rig(42);
  engine::Random probe = rig.Scene().Rng();
  rig.trade->BotAddElement();
  // One draw picks the toy among all of the catalogue's, then x, then y: a spot in the
  // bot's room for toys, around its holder.
  const int pick = probe.Range(0, static_cast<int>(rig.price->Toys().size()));
  const float x = probe.Range(-table_layout::kPileHalf.x, table_layout::kPileHalf.x);
  const float y = probe.Range(-table_layout::kPileHalf.y, table_layout::kPileHalf.y);
  ASSERT_EQ(rig.BotToys(), 1u);
  engine::GameObject* toy = rig.view->BotHolder->Child(0);
  const std::string id = ItemId(rig.price->Toys()[static_cast<std::size_t>(pick)]);
  EXPECT_EQ(toy->Name(), id);
  EXPECT_EQ(toy->GetComponent<InstatiatedSprite>()->ItemID(), id);
  EXPECT_EQ(toy->LocalPosition(), (engine::Vec3{0, table_layout::kBotToyEntryY, 0}));
  EXPECT_EQ(toy->GetComponent<InstatiatedSprite>()->Mine->SortingOrder(), 3);
  EXPECT_EQ(toy->GetComponent<InstatiatedSprite>()->MyShadow->SortingOrder(), 2);
  EXPECT_EQ(rig.trade->BotScore, 1);
  EXPECT_FALSE(rig.table->FindChild("StarsParticles"));
  rig.Wait(0.3);
  EXPECT_GT(toy->LocalPosition().y, y);  // still on its way down
  rig.Wait(0.3);
  EXPECT_NEAR(toy->LocalPosition().x, x, 1e-5f);
  EXPECT_NEAR(toy->LocalPosition().y, y, 1e-5f);
  EXPECT_TRUE(rig.table->FindChild("StarsParticles"));  // where it landed
  EXPECT_NEAR(rig.table->FindChild("StarsParticles")->Position().y, toy->Position().y, 1e-5f);
  // A second toy is drawn above the first.
  rig.trade->BotAddElement();
  EXPECT_EQ(rig.view->BotHolder->Child(1)->GetComponent<InstatiatedSprite>()->Mine->SortingOrder(),
            5);
}

}  // namespace
}  // namespace toyswap

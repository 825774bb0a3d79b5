// The modal pop-up and the trade table's lock that it takes and gives back.
#include <gtest/gtest.h>

#include "PanelRig.h"
#include "game/panels/PopUp.h"
#include "game/trade/TradeTableManager.h"

namespace toyswap {
namespace {

using testing::PanelRig;

// The pop-up that says the coins do not suffice, as the game builds it, with the trade
// table or without.
struct PopUpRig : PanelRig {
  explicit PopUpRig(bool withTable = true) : PanelRig(PanelRig::Ads(), withTable) {
    table = TradeTableManager::Instance();
    root = view->PopUpNoCoins.Get();
    popUp = root->GetComponent<PopUp>();
    dim = popUp->BackgroundImage.Get();
    box = popUp->PopUpContainer.Get();
  }
  bool Locked() const { return table->IsLocked(); }
  float BoxScale() const { return box->LocalScale().x; }

  TradeTableManager* table = nullptr;
  engine::GameObject* root = nullptr;
  PopUp* popUp = nullptr;
  engine::Image* dim = nullptr;
  engine::GameObject* box = nullptr;
};

TEST(PopUp, OpensLockedAndUnlocksOnlyWhenTheClosingHasFinished) {
  PopUpRig rig;
  rig.Frames(1);
  EXPECT_FALSE(rig.Locked());
  rig.root->SetActive(true);
  EXPECT_TRUE(rig.Locked());
  EXPECT_EQ(rig.BoxScale(), 0.0f);
  rig.Frames(31);  // 0.52 s
  EXPECT_FLOAT_EQ(rig.BoxScale(), 1.0f);
  EXPECT_FLOAT_EQ(rig.dim->Alpha(), 0.7f);

  rig.popUp->CloseContainer();
  rig.Frames(6);  // 0.1 s: the pause before the box goes
  EXPECT_FLOAT_EQ(rig.BoxScale(), 1.0f);
  rig.Frames(28);  // 0.57 s
  EXPECT_TRUE(rig.Locked());
  EXPECT_TRUE(rig.root->ActiveSelf());
  EXPECT_LT(rig.BoxScale(), 0.1f);
  rig.Frames(3);  // 0.62 s
  EXPECT_FALSE(rig.Locked());
  EXPECT_FALSE(rig.root->ActiveSelf());
  EXPECT_EQ(rig.BoxScale(), 0.0f);
  EXPECT_EQ(rig.dim->Alpha(), 0.0f);
}

// Closed halfway through its opening, it shrinks and fades from where the opening stopped.
TEST(PopUp, AClosingDuringTheOpeningStartsFromWhereTheOpeningStood) {
  PopUpRig rig;
  rig.root->SetActive(true);
  rig.Frames(12);  // 0.2 s
  const float scale = rig.BoxScale();
  const float alpha = rig.dim->Alpha();
  ASSERT_GT(scale, 0.3f);
  ASSERT_LT(scale, 0.9f);
  rig.popUp->CloseContainer();
  rig.Frames(6);
  EXPECT_FLOAT_EQ(rig.BoxScale(), scale) << "the opening stopped where it stood";
  EXPECT_FLOAT_EQ(rig.dim->Alpha(), alpha);
  float previous = scale;
  for (int frame = 0; frame < 29; ++frame) {
    rig.Frames(1);
    EXPECT_LE(rig.BoxScale(), previous) << "frame " << frame;
    previous = rig.BoxScale();
  }
  EXPECT_TRUE(rig.Locked());
  rig.Frames(2);
  EXPECT_FALSE(rig.Locked());
  EXPECT_FALSE(rig.root->ActiveSelf());
}

// Hidden some other way, it keeps the table locked until the next game reset; shown again,
// it locks again and replays its opening.
TEST(PopUp, HiddenWithoutClosingTheTableStaysLockedUntilTheReset) {
  PopUpRig rig;
  rig.Frames(1);
  rig.root->SetActive(true);
  rig.Frames(40);
  rig.root->SetActive(false);
  rig.Frames(60);
  EXPECT_TRUE(rig.Locked());
  rig.game->Reset();
  EXPECT_FALSE(rig.Locked());
  rig.root->SetActive(true);
  EXPECT_TRUE(rig.Locked());
  EXPECT_EQ(rig.BoxScale(), 0.0f);
  rig.Frames(31);
  EXPECT_FLOAT_EQ(rig.BoxScale(), 1.0f);
}

TEST(PopUp, WithoutATradeTableItOnlyAnimates) {
  PopUpRig rig(false);
  rig.root->SetActive(true);
  rig.Frames(31);
  EXPECT_FLOAT_EQ(rig.BoxScale(), 1.0f);
  rig.popUp->CloseContainer();
  rig.Frames(37);
  EXPECT_FALSE(rig.root->ActiveSelf());
}

}  // namespace
}  // namespace toyswap

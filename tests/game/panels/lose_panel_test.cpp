// The lose panel and the two self-hiding notices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelRig.h"
#include "game/panels/AdNotReadyAnim.h"
#include "game/panels/WinPanel.h"
#include "game/panels/AddMoreAnim.h"
#include "game/panels/LosePanel.h"
#include "game/trade/TradeTableManager.h"

namespace toyswap {
namespace {

using testing::PanelRig;

// The lose panel the game builds, hidden until a lost trade.
struct LoseRig : PanelRig {
  LoseRig() {
    root = view->LosePanel.Get();
    panel = root->GetComponent<LosePanel>();
    background = panel->Background.Get();
  }
  float Scale(const char* piece) { return root->FindChild(piece)->LocalScale().x; }

  engine::GameObject* root = nullptr;
  LosePanel* panel = nullptr;
  engine::Image* background = nullptr;
};

// Each show plays "Lost" and starts every piece from nothing, also when the show before was
// cut short; the button resets the game without paying anything and hides the panel.
TEST(LosePanel, ShowsWithLostEachTimeAndItsButtonOnlyResets) {
  LoseRig rig;
  rig.root->SetActive(true);
  rig.Frames(15);  // 0.25 s: cut short while the picture grows
  EXPECT_FLOAT_EQ(rig.Scale("TitleObject"), 1.0f);
  EXPECT_GT(rig.Scale("EmojiObject"), 0.0f);
  rig.root->SetActive(false);
  rig.root->SetActive(true);
  EXPECT_EQ(rig.ShotNames(), (std::vector<std::string>{"Lost", "Lost"}));
  for (const char* piece : {"TitleObject", "EmojiObject", "PopItButton", "LoseBtn"})
    EXPECT_EQ(rig.Scale(piece), 0.0f) << piece;
  rig.Frames(1);
  EXPECT_LT(rig.background->Alpha(), 0.1f);
  rig.Frames(17);  // 0.3 s
  EXPECT_FLOAT_EQ(rig.Scale("PopItButton"), 1.0f);
  EXPECT_LT(rig.Scale("LoseBtn"), 1.0f);
  rig.Frames(13);  // 0.52 s: the show is over
  EXPECT_FLOAT_EQ(rig.Scale("LoseBtn"), 1.0f);
  EXPECT_FLOAT_EQ(rig.background->Alpha(), kDimAlpha);

  rig.panel->Lose();
  EXPECT_EQ(rig.resets, 1);
  EXPECT_EQ(rig.price->GetCoins(), 200);
  EXPECT_FALSE(rig.root->ActiveSelf());
}

// A notice that hides itself, shown by activating its object.
struct NoticeRig : PanelRig {
  explicit NoticeRig(bool withTable) : PanelRig(PanelRig::Ads(), withTable) {}
  float Scale() const { return notice->LocalScale().x; }
  engine::GameObject* notice = nullptr;
};

TEST(AdNotReadyAnim, GrowsStaysShrinksAndHidesItselfAfter1_8s) {
  // On an object of its own: none of the game's screens carries it.
  NoticeRig rig(false);
  rig.notice = rig.Scene().CreateObject("Notice");
  rig.notice->SetActive(false);
  rig.notice->AddComponent<AdNotReadyAnim>();
  rig.notice->SetLocalScale({1, 1, 1});
  rig.notice->SetActive(true);
  EXPECT_EQ(rig.Scale(), 0.0f);
  rig.Frames(24);  // 0.4 s
  EXPECT_NEAR(rig.Scale(), 1.4f, 1e-3f);
  rig.Frames(30);
  rig.notice->SetActive(true);  // shown again while up: nothing restarts
  rig.Frames(29);               // 1.38 s
  EXPECT_NEAR(rig.Scale(), 1.4f, 1e-3f);
  rig.Frames(24);  // 1.78 s
  EXPECT_TRUE(rig.notice->ActiveSelf());
  rig.Frames(2);  // 1.82 s
  EXPECT_FALSE(rig.notice->ActiveSelf());
  EXPECT_EQ(rig.Scale(), 0.0f);
  // Hidden and shown again, it plays again from the start.
  rig.notice->SetActive(true);
  rig.Frames(24);
  EXPECT_NEAR(rig.Scale(), 1.4f, 1e-3f);
}

TEST(AddMoreAnim, PopsInWobblesAndHidesItselfAfter1_85s) {
  // The bot's refusal on the table the game builds, shown as the trade screen shows it.
  NoticeRig rig(true);
  rig.view->TradeTable->SetActive(true);
  rig.notice = TradeTableManager::Instance()->BotAngryMessage.Get();
  rig.notice->SetActive(true);
  EXPECT_EQ(rig.Scale(), 0.0f);
  float largest = 0.0f;
  for (int frame = 0; frame < 90; ++frame) {  // to 1.5 s
    rig.Frames(1);
    largest = std::max(largest, rig.Scale());
  }
  EXPECT_GT(largest, 1.0f);
  EXPECT_GT(rig.Scale(), 0.9f) << "it stays up through the pause";
  rig.Frames(20);  // 1.83 s
  EXPECT_TRUE(rig.notice->ActiveSelf());
  EXPECT_LT(rig.Scale(), 0.2f);
  rig.Frames(2);  // 1.87 s
  EXPECT_FALSE(rig.notice->ActiveSelf());
  rig.notice->SetActive(true);
  EXPECT_EQ(rig.Scale(), 0.0f);
  rig.Frames(112);
  EXPECT_FALSE(rig.notice->ActiveSelf());
}

}  // namespace
}  // namespace toyswap

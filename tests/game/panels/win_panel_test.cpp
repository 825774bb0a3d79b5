// The win panel: its show, the arrow's zones and label, and the two ways of claiming.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "PanelRig.h"
#include "game/panels/WinPanel.h"
#include "platform/tween/TweenEngine.h"

namespace toyswap {
namespace {

using testing::PanelRig;

// The win panel the game builds, hidden until a won trade.
struct WinRig : PanelRig {
  explicit WinRig(engine::adsdk::Config ads = PanelRig::Ads()) : PanelRig(std::move(ads)) {
    root = view->WinPanel.Get();
    panel = root->GetComponent<WinPanel>();
    background = panel->Background.Get();
    arrow = panel->Arrow.Get();
    notice = panel->AdsNotready.Get();
    label = panel->AdTextBtn.Get();
  }

  // The screen director's hand-off after a won trade.
  void Win(int coins) {
    panel->SetWinnings(coins);
    root->SetActive(true);
  }
  float Scale(const char* piece) { return root->FindChild(piece)->LocalScale().x; }
  float ArrowX() const { return arrow->LocalPosition().x; }
  // Steps until the arrow stands in the zone of `factor`.
  void UntilZone(int factor) {
    for (int i = 0; i < 200 && WinPanel::FactorAt(ArrowX()) != factor; ++i)
      Frames(1);
    ASSERT_EQ(WinPanel::FactorAt(ArrowX()), factor);
  }

  engine::GameObject* root = nullptr;
  WinPanel* panel = nullptr;
  engine::Image* background = nullptr;
  engine::GameObject* arrow = nullptr;
  engine::GameObject* notice = nullptr;
  engine::Text* label = nullptr;
};

TEST(WinPanel, TheZoneUnderTheArrowSetsTheFactor) {
  struct Case {
    float x;
    int factor;
  };
  const Case cases[] = {{0, 3},      {20, 3},   {-20, 3},  {68.99f, 3}, {69, 1},   {-69, 1},
                        {69.01f, 2}, {100, 2},  {-100, 2}, {138, 2},    {-138, 2}, {138.01f, 1},
                        {300, 1},    {-333, 1}, {330, 1},  {NAN, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(WinPanel::FactorAt(c.x), c.factor) << "x = " << c.x;
}

// The card shows what was won: a place for each kind of toy with its picture, its name and
// how many came; more kinds than places are summed up in the last one.
TEST(WinPanel, TheCardShowsEachKindOfToyWonWithHowManyCame) {
  WinRig rig;
  const auto words = [&](int place, const char* child) {
    engine::GameObject* toy = rig.panel->WonToys->FindChild("WonToy" + std::to_string(place));
    return toy ? toy->FindChild(child)->GetComponent<engine::Text>()->GetText() : "(none)";
  };
  const auto name = [&](const char* id) { return rig.price->Record(id)->Name; };
  rig.panel->ShowWonToys({"Popit0", "PlushToys1", "Popit0"});
  EXPECT_EQ(rig.panel->WonToys->ChildCount(), 2u);
  EXPECT_EQ(words(0, "Name"), name("Popit0"));
  EXPECT_EQ(words(0, "Count"), "+2");
  EXPECT_EQ(words(1, "Name"), name("PlushToys1"));
  EXPECT_EQ(words(1, "Count"), "+1");
  EXPECT_EQ(
      rig.panel->WonToys->FindChild("WonToy0/Picture")->GetComponent<engine::Image>()->GetSprite(),
      rig.price->Record("Popit0")->TradableSprite);
  rig.Frames(1);  // the earlier row is gone at the end of the frame
  rig.panel->ShowWonToys(
      {"Popit0", "Popit1", "PlushToys0", "PlushToys1", "Spinners0", "Spinners0", "FidgetCubes0"});
  EXPECT_EQ(rig.panel->WonToys->ChildCount(), WinPanel::kMaxWonToys);
  EXPECT_EQ(words(3, "Name"), "and more");
  EXPECT_EQ(words(3, "Count"), "+4");  // PlushToys1, two Spinners0 and FidgetCubes0
}

// Each label on the multiplier bar names the factor an arrow under it pays, five labels in
// all, the middle one the highest.
TEST(WinPanel, EveryZoneLabelNamesTheFactorUnderIt) {
  WinRig rig;
  engine::GameObject* bar = rig.panel->MultiplierBar.Get();
  int labels = 0, best = 0;
  for (engine::GameObject* child : bar->Children()) {
    if (child->Name().rfind("Zone", 0) != 0) continue;
    ++labels;
    const float x = child->LocalPosition().x;
    const std::string words = child->GetComponent<engine::Text>()->GetText();
    EXPECT_EQ(words, "x" + std::to_string(WinPanel::FactorAt(x))) << child->Name() << " at " << x;
    if (x == 0.0f) best = WinPanel::FactorAt(x);
  }
  EXPECT_EQ(labels, 5);
  EXPECT_EQ(best, 3);
}

// Every frame the ad button offers the claim of the zone the arrow stood in when the frame
// began; over one sweep it shows all three claims for winnings of 50.
TEST(WinPanel, TheLabelFollowsTheArrowAcrossTheZones) {
  WinRig rig;
  rig.Win(50);
  EXPECT_EQ(rig.panel->Winnings(), 50);
  EXPECT_EQ(
      rig.root->FindChild("EanedBarObject/EarnedText")->GetComponent<engine::Text>()->GetText(),
      "Earned: 50");
  std::set<std::string> seen;
  for (int frame = 0; frame < 50; ++frame) {
    const float before = rig.ArrowX();
    rig.Frames(1);
    const std::string expected = "Claim " + std::to_string(50 * WinPanel::FactorAt(before));
    ASSERT_EQ(rig.label->GetText(), expected) << "frame " << frame << ", x " << before;
    seen.insert(expected);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"Claim 50", "Claim 100", "Claim 150"}));
  // The last SetWinnings is the one the label uses.
  rig.panel->SetWinnings(200);
  const float x = rig.ArrowX();
  rig.Frames(1);
  EXPECT_EQ(rig.label->GetText(), "Claim " + std::to_string(200 * WinPanel::FactorAt(x)));
}

TEST(WinPanel, ShowsPieceByPieceWhileTheArrowSweepsToAndFro) {
  WinRig rig;
  rig.Win(50);
  EXPECT_EQ(rig.ShotNames(), std::vector<std::string>{"Win"});
  for (const char* piece : {"TitleObject", "EmojiObject", "PopItButton", "EanedBarObject",
                            "MultiplierBar", "AdButtonObject", "LoseBtn"})
    EXPECT_EQ(rig.Scale(piece), 0.0f) << piece;
  EXPECT_EQ(rig.ArrowX(), WinPanel::kArrowFrom);
  EXPECT_FLOAT_EQ(rig.arrow->LocalPosition().y, WinPanel::kArrowY);

  // Counted in frames of 1/60 s from the activation.
  rig.Frames(1);
  EXPECT_LT(rig.background->Alpha(), 0.1f) << "the dim fades in from 0";
  rig.Frames(6);  // 0.12 s
  EXPECT_FLOAT_EQ(rig.Scale("TitleObject"), 1.0f);
  EXPECT_GT(rig.Scale("EmojiObject"), 0.0f);
  EXPECT_LT(rig.Scale("EmojiObject"), 1.0f);
  rig.Frames(12);  // 0.32 s
  EXPECT_FLOAT_EQ(rig.Scale("EmojiObject"), 1.0f);
  EXPECT_FLOAT_EQ(rig.Scale("PopItButton"), 1.0f);
  EXPECT_LT(rig.Scale("EanedBarObject"), 1.0f);
  rig.Frames(6);  // 0.42 s
  EXPECT_FLOAT_EQ(rig.background->Alpha(), kDimAlpha);
  rig.Frames(20);  // 0.75 s: the arrow has crossed the bar once
  EXPECT_NEAR(rig.ArrowX(), WinPanel::kArrowTo, 1.0f);
  rig.Frames(45);  // 1.5 s: back again, and the claim button still waits
  EXPECT_NEAR(rig.ArrowX(), WinPanel::kArrowFrom, 1.0f);
  EXPECT_FLOAT_EQ(rig.Scale("AdButtonObject"), 1.0f);
  EXPECT_EQ(rig.Scale("LoseBtn"), 0.0f);
  rig.Frames(19);  // 1.82 s
  EXPECT_FLOAT_EQ(rig.Scale("LoseBtn"), 1.0f);
}

// The next win cuts the old show and sweep off: every piece hides at once, the arrow starts
// again from the left, and "Win" sounds again.
TEST(WinPanel, ShowingAgainStartsTheShowAndTheSweepAfresh) {
  WinRig rig;
  rig.Win(50);
  rig.Wait(0.6);
  rig.panel->Claim();
  rig.Wait(WinPanel::kLeaveSeconds + 0.05);  // the card leaves
  ASSERT_FALSE(rig.root->ActiveSelf());
  rig.Win(150);
  EXPECT_EQ(rig.ShotNames(), (std::vector<std::string>{"Win", "Win"}));
  EXPECT_EQ(rig.Scale("TitleObject"), 0.0f);
  EXPECT_EQ(rig.Scale("EanedBarObject"), 0.0f);
  EXPECT_EQ(rig.ArrowX(), WinPanel::kArrowFrom);
  rig.Frames(1);
  EXPECT_LT(rig.background->Alpha(), 0.1f);
  EXPECT_GT(rig.ArrowX(), WinPanel::kArrowFrom);
  EXPECT_LT(rig.ArrowX(), WinPanel::kArrowFrom + 20.0f) << "one sweep, not two";
  rig.Wait(0.2);
  EXPECT_EQ(rig.Scale("EanedBarObject"), 0.0f) << "the old show would have shown it by now";
  EXPECT_EQ(rig.label->GetText().rfind("Claim ", 0), 0u);
}

TEST(WinPanel, APlainClaimPaysTheWinningsOnceResetsAndHides) {
  WinRig rig;
  rig.Wait(0.5);
  rig.Win(50);
  rig.Wait(2.0);
  rig.panel->Claim();
  EXPECT_EQ(rig.price->GetCoins(), 250);
  EXPECT_EQ(rig.resets, 1);
  // The card leaves with a shrink (a second press meanwhile does nothing), then hides.
  EXPECT_TRUE(rig.root->ActiveSelf());
  rig.Frames(9);  // past its little wind-up
  EXPECT_LT(rig.Scale("Card"), 1.0f);
  rig.panel->Claim();
  rig.panel->WatchAdd();
  EXPECT_FALSE(rig.AdsFacility().IsShowing());
  rig.Wait(WinPanel::kLeaveSeconds);
  EXPECT_FALSE(rig.root->ActiveSelf());
  rig.Wait(1.0);
  EXPECT_EQ(rig.price->GetCoins(), 250);
  EXPECT_EQ(rig.resets, 1);
}

// The factor is the one of the moment of the press, whatever the arrow does while the
// advertisement plays; the reward pays it, resets, stops the sweep and hides the panel.
TEST(WinPanel, TheRewardedClaimPaysTheFactorOfThePress) {
  for (int factor : {3, 2, 1}) {
    SCOPED_TRACE(factor);
    WinRig rig;
    rig.Wait(0.5);  // an advertisement has loaded
    rig.Win(50);
    rig.UntilZone(factor);
    rig.panel->WatchAdd();
    ASSERT_TRUE(rig.AdsFacility().IsShowing());
    rig.Wait(0.4);  // the arrow sweeps on under the advertisement
    EXPECT_EQ(rig.price->GetCoins(), 200);
    ASSERT_TRUE(rig.AdsFacility().WatchToEnd());
    rig.Frames(1);
    EXPECT_EQ(rig.price->GetCoins(), 200 + 50 * factor);
    EXPECT_EQ(rig.resets, 1);
    const float stopped = rig.ArrowX();
    rig.Wait(WinPanel::kLeaveSeconds);  // the card leaves with a shrink
    EXPECT_FALSE(rig.root->ActiveSelf());
    rig.Wait(0.3);
    EXPECT_EQ(rig.ArrowX(), stopped) << "the sweep ends with the reward";
  }
}

TEST(WinPanel, AnAdClosedWithoutRewardPaysNothingAndThePanelWaits) {
  WinRig rig;
  rig.Wait(0.5);
  rig.Win(50);
  rig.Wait(1.0);
  rig.panel->WatchAdd();
  ASSERT_TRUE(rig.AdsFacility().IsShowing());
  rig.Wait(1.0);
  ASSERT_TRUE(rig.AdsFacility().Close());
  rig.Wait(0.5);  // the next advertisement has loaded meanwhile
  EXPECT_EQ(rig.price->GetCoins(), 200);
  EXPECT_EQ(rig.resets, 0);
  EXPECT_TRUE(rig.root->ActiveSelf());
  const float x = rig.ArrowX();
  rig.Frames(3);
  EXPECT_NE(rig.ArrowX(), x) << "the arrow still sweeps";
  // A second try is paid as usual.
  rig.UntilZone(2);
  rig.panel->WatchAdd();
  ASSERT_TRUE(rig.AdsFacility().WatchToEnd());
  rig.Frames(1);
  EXPECT_EQ(rig.price->GetCoins(), 300);
}

// No advertisement: nothing is paid, the panel stays, and the notice pops for about 1.2 s;
// two quick presses start two pops on the same notice.
TEST(WinPanel, WithNoAdReadyThePressPopsTheNoticeAndLeavesThePanelOpen) {
  WinRig rig(PanelRig::Ads(engine::adsdk::FillMode::Never));
  rig.Wait(1.0);
  rig.Win(50);
  rig.Wait(2.0);  // the show is over; the sweep goes on
  engine::TweenEngine& tweens = rig.Scene().Get<engine::TweenEngine>();
  const std::size_t running = tweens.LiveCount();
  rig.panel->WatchAdd();
  EXPECT_FALSE(rig.AdsFacility().IsShowing());
  EXPECT_EQ(tweens.LiveCount(), running + 1);
  rig.Frames(18);  // 0.3 s
  EXPECT_NEAR(rig.notice->LocalScale().x, 1.0f, 1e-3f);
  rig.Frames(36);  // 0.9 s
  EXPECT_NEAR(rig.notice->LocalScale().x, 1.0f, 1e-3f);
  rig.Frames(19);  // 1.22 s
  EXPECT_EQ(rig.notice->LocalScale().x, 0.0f);
  EXPECT_EQ(tweens.LiveCount(), running);

  rig.panel->WatchAdd();
  rig.Frames(6);
  rig.panel->WatchAdd();
  EXPECT_EQ(tweens.LiveCount(), running + 2);
  EXPECT_EQ(rig.price->GetCoins(), 200);
  EXPECT_EQ(rig.resets, 0);
  EXPECT_TRUE(rig.root->ActiveSelf());
  rig.panel->Claim();  // the plain way out still works
  EXPECT_EQ(rig.price->GetCoins(), 250);
}

}  // namespace
}  // namespace toyswap

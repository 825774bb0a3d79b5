// The ads manager over the ad stand-in: readiness, the reward contract and the failures.
#include <gtest/gtest.h>

#include "AdsRig.h"
#include "game/ads/AdsManager.h"
#include "platform/ads/Ads.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace toyswap {
namespace {

using engine::adsdk::ChildDirectedTag;
using testing::AdsRig;

TEST(AdsManager, IsReadyOnlyOnceTheSdkHasStartedAndTheFirstAdHasLoaded) {
  AdsRig rig;
  EXPECT_EQ(AdsManager::Instance(), rig.manager);
  int runs = 0;
  rig.game.Frames(1);
  EXPECT_FALSE(rig.ads.IsInitialized());
  EXPECT_EQ(rig.manager->AnyRewardedReady(), ReadyAdType::none);
  EXPECT_FALSE(rig.manager->WatchRewardedinterstitial([&] { ++runs; }));
  EXPECT_FALSE(rig.manager->RewardUserAction) << "a refused request keeps no action";

  rig.game.Wait(0.6);  // started, and the first ad asked for: every request is child-directed
  EXPECT_EQ(rig.ads.GetRequestConfiguration().tagForChildDirectedTreatment, ChildDirectedTag::Yes);
  EXPECT_FALSE(rig.manager->HasAdmobRewardedAds());
  EXPECT_FALSE(rig.manager->WatchRewardedAd([&] { ++runs; }));

  rig.game.Wait(1.0);
  EXPECT_EQ(rig.manager->AnyRewardedReady(), ReadyAdType::admob);
  EXPECT_TRUE(rig.manager->HasAdmobRewardedAds());
  EXPECT_TRUE(rig.seen.shown.empty());
  EXPECT_EQ(runs, 0);
}

// Shown: the next ad loads at once, so a second request before it has loaded is refused and
// keeps the first action; the reward runs that action once, on the main thread, and yet
// another ad is requested after it.
TEST(AdsManager, ARewardRunsTheActionOfTheShownAdOnce) {
  AdsRig rig;
  rig.UntilLoaded();
  int first = 0, second = 0;
  ASSERT_TRUE(rig.manager->WatchRewardedinterstitial([&] { ++first; }));
  ASSERT_EQ(rig.seen.shown, std::vector<std::string>{rig.unit});
  EXPECT_TRUE(rig.ads.IsShowing());
  EXPECT_EQ(rig.manager->AnyRewardedReady(), ReadyAdType::none) << "the new ad is still loading";
  EXPECT_FALSE(rig.manager->WatchRewardedinterstitial([&] { ++second; }));

  ASSERT_TRUE(rig.ads.WatchToEnd());
  EXPECT_EQ(first, 0) << "the reward reaches the game at the start of the next frame";
  rig.game.Frames(1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_TRUE(rig.manager->RewardUserAction) << "kept after it has run";
  rig.game.Frames(120);
  EXPECT_EQ(first, 1);

  // The ad requested after the reward loads like the others.
  EXPECT_EQ(rig.manager->AnyRewardedReady(), ReadyAdType::admob);
  ASSERT_TRUE(rig.manager->WatchRewardedAd([&] { ++second; }));
  rig.game.Wait(2.1);  // watched to the end of its countdown
  EXPECT_EQ(second, 1);
  EXPECT_EQ(first, 1);
}

TEST(AdsManager, AnAdClosedWithoutRewardRunsNothingAndTheNextShowReplacesTheAction) {
  AdsRig rig;
  rig.UntilLoaded();
  int first = 0, second = 0;
  ASSERT_TRUE(rig.manager->WatchRewardedinterstitial([&] { ++first; }));
  rig.game.Wait(0.5);
  ASSERT_TRUE(rig.ads.Close());
  rig.game.Wait(1.0);
  EXPECT_EQ(first, 0);
  ASSERT_TRUE(rig.manager->WatchRewardedinterstitial([&] { ++second; }));
  ASSERT_TRUE(rig.ads.WatchToEnd());
  rig.game.Frames(2);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(rig.seen.shown.size(), 2u);
}

TEST(AdsManager, AFailedFirstLoadLeavesAdsUnavailableForTheRun) {
  engine::adsdk::Config config = AdsRig::Quick();
  config.fill = engine::adsdk::FillMode::Never;
  AdsRig rig(config);
  int runs = 0;
  for (int second = 0; second < 10; ++second) {
    rig.game.Wait(1.0);
    EXPECT_EQ(rig.manager->AnyRewardedReady(), ReadyAdType::none);
    EXPECT_FALSE(rig.manager->WatchRewardedinterstitial([&] { ++runs; }));
  }
  EXPECT_TRUE(rig.seen.shown.empty());
  EXPECT_EQ(runs, 0);
}

TEST(AdsManager, ASecondManagerDestroysItsOwnObject) {
  AdsRig rig;
  engine::GameObject* extra = rig.game.GetScene().CreateObject("ExtraAds");
  extra->AddComponent<AdsManager>();
  EXPECT_TRUE(extra->IsDestroyed());
  EXPECT_EQ(AdsManager::Instance(), rig.manager);
  rig.UntilLoaded();
  EXPECT_EQ(rig.manager->AnyRewardedReady(), ReadyAdType::admob);
}

}  // namespace
}  // namespace toyswap

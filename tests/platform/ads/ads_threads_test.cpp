// The rewarded-ad paths as the game meets them, through the Ads facility. Built with the
// threaded tests, so they also run under ThreadSanitizer: the reward crosses from the
// SDK's worker to the main thread.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/ads/Ads.h"
#include "platform/core/Random.h"
#include "support/HeadlessGame.h"

namespace {

using engine::adsdk::AdState;
using engine::adsdk::Config;
using engine::adsdk::FillMode;
using engine::adsdk::Reward;
using engine::adsdk::RewardThread;
using testing_support::HeadlessGame;

Config Quick(RewardThread thread = RewardThread::Worker) {
  Config c;
  c.initDelay = 0.5;
  c.loadDelay = 1.0;
  c.length = 3.0;
  c.rewardThread = thread;
  c.rewardType = "coins";
  c.rewardAmount = 2;
  return c;
}

// A scene with the Ads facility and what the game's handlers saw. Handlers record on the
// main thread only, so plain members suffice; the thread id proves where they ran.
struct AdsScene {
  HeadlessGame game;
  engine::Ads& ads;
  const std::thread::id mainThread = std::this_thread::get_id();
  int initsHeard = 0;
  std::vector<Reward> rewards;
  bool ranOffMain = false;

  explicit AdsScene(Config config)
      : ads(game.GetScene().Emplace<engine::Ads>(game.GetScene(), std::move(config))) {}

  void Initialize() {
    ads.Initialize([this](const engine::adsdk::InitStatus& status) {
      EXPECT_TRUE(status.ready);
      ranOffMain |= std::this_thread::get_id() != mainThread;
      ++initsHeard;
    });
  }
  std::shared_ptr<engine::RewardedAd> MakeAd() {
    auto ad = ads.CreateRewardedAd("unit-1");
    ad->SetOnUserEarnedReward([this](const Reward& r) {
      ranOffMain |= std::this_thread::get_id() != mainThread;
      rewards.push_back(r);
    });
    return ad;
  }
  std::shared_ptr<engine::RewardedAd> ReadyAd() {
    Initialize();
    game.Wait(0.6);
    auto ad = MakeAd();
    ad->Load({});
    game.Wait(1.1);
    return ad;
  }
};

TEST(AdsPaths, NothingLoadsOrShowsBeforeTheSdkIsReady) {
  AdsScene s(Quick());
  s.Initialize();
  auto early = s.MakeAd();
  early->Load({});
  EXPECT_EQ(early->State(), AdState::FailedToLoad);
  EXPECT_FALSE(early->IsLoaded());
  EXPECT_FALSE(early->Show());
  EXPECT_FALSE(s.ads.IsShowing());
  EXPECT_FALSE(s.ads.WatchToEnd());
  EXPECT_FALSE(s.ads.Close());

  s.game.Wait(0.45);
  EXPECT_FALSE(s.ads.IsInitialized());
  while (!s.ads.IsInitialized())
    s.game.Frames(1);
  EXPECT_NEAR(s.game.GetScene().Time(), 0.5, 1.0 / 60.0);
  // The SDK became ready inside a frame; the game hears it from the queue, a frame later.
  EXPECT_EQ(s.initsHeard, 0);
  s.game.Frames(1);
  EXPECT_EQ(s.initsHeard, 1);
  // A failed handle may be loaded again once the SDK is ready.
  early->Load({});
  EXPECT_EQ(early->State(), AdState::Loading);
  s.game.Frames(120);
  EXPECT_EQ(s.initsHeard, 1);
  EXPECT_FALSE(s.ranOffMain);
}

TEST(AdsPaths, LoadsShowsAndCarriesTheWorkerRewardToTheMainThread) {
  AdsScene s(Quick(RewardThread::Worker));
  s.Initialize();
  s.game.Wait(0.6);
  s.ads.SetRequestConfiguration(
      {.tagForChildDirectedTreatment = engine::adsdk::ChildDirectedTag::Yes});
  auto ad = s.MakeAd();
  ad->Load({});
  EXPECT_EQ(ad->State(), AdState::Loading);
  EXPECT_EQ(ad->LoadedWith().tagForChildDirectedTreatment, engine::adsdk::ChildDirectedTag::Yes);
  s.game.Wait(0.9);
  EXPECT_FALSE(ad->IsLoaded());
  s.game.Wait(0.2);
  ASSERT_TRUE(ad->IsLoaded());

  ASSERT_TRUE(ad->Show());
  EXPECT_TRUE(s.ads.IsShowing());
  EXPECT_FALSE(ad->IsLoaded());  // an ad is shown once
  EXPECT_FALSE(ad->Show());
  // The holder drops the shown ad (the game requests the next one at once): the ad on
  // screen keeps its reward notification.
  ad.reset();
  s.game.Wait(2.9);
  EXPECT_TRUE(s.rewards.empty());
  s.game.Wait(0.2);
  ASSERT_EQ(s.rewards.size(), 1u);
  EXPECT_EQ(s.rewards[0].type, "coins");
  EXPECT_EQ(s.rewards[0].amount, 2);
  EXPECT_FALSE(s.ranOffMain);
  // The countdown is over; the ad stays up until the player closes it, and pays once.
  EXPECT_TRUE(s.ads.IsShowing());
  EXPECT_TRUE(s.ads.Close());
  s.game.Frames(60);
  EXPECT_EQ(s.rewards.size(), 1u);
}

TEST(AdsPaths, WatchToEndPaysInTheNextFrameOnEitherThread) {
  for (RewardThread thread : {RewardThread::Worker, RewardThread::Main}) {
    AdsScene s(Quick(thread));
    auto ad = s.ReadyAd();
    ASSERT_TRUE(ad->Show());
    s.game.Frames(10);
    EXPECT_TRUE(s.ads.WatchToEnd());
    EXPECT_FALSE(s.ads.IsShowing());
    EXPECT_EQ(ad->State(), AdState::Finished);
    EXPECT_TRUE(s.rewards.empty());  // never inside the SDK's call
    s.game.Frames(1);
    EXPECT_EQ(s.rewards.size(), 1u);
    s.game.Frames(300);
    EXPECT_EQ(s.rewards.size(), 1u);
    EXPECT_FALSE(s.ranOffMain);
  }
}

TEST(AdsPaths, ClosingEarlyEarnsNothing) {
  AdsScene s(Quick());
  auto ad = s.ReadyAd();
  ASSERT_TRUE(ad->Show());
  s.game.Wait(2.5);
  EXPECT_TRUE(s.ads.Close());
  EXPECT_FALSE(s.ads.IsShowing());
  EXPECT_EQ(ad->State(), AdState::Finished);
  s.game.Wait(5.0);
  EXPECT_TRUE(s.rewards.empty());
  // A new ad shows and pays as usual afterwards.
  auto next = s.MakeAd();
  next->Load({});
  s.game.Wait(1.1);
  ASSERT_TRUE(next->Show());
  EXPECT_TRUE(s.ads.WatchToEnd());
  s.game.Frames(1);
  EXPECT_EQ(s.rewards.size(), 1u);
}

TEST(AdsPaths, AFailedLoadStaysUnloaded) {
  Config c = Quick();
  c.fill = FillMode::Never;
  AdsScene s(c);
  auto ad = s.ReadyAd();
  EXPECT_EQ(ad->State(), AdState::FailedToLoad);
  EXPECT_FALSE(ad->IsLoaded());
  EXPECT_FALSE(ad->Show());
  EXPECT_FALSE(s.ads.IsShowing());
  s.game.Wait(5.0);
  EXPECT_EQ(ad->State(), AdState::FailedToLoad);
}

TEST(AdsPaths, TheSceneJoinsTheWorkerWhenItGoesAway) {
  std::atomic<int> delivered{0};
  {
    AdsScene s(Quick(RewardThread::Worker));
    auto ad = s.ReadyAd();
    // A reward handed over in the very last frame is still in the queue at teardown.
    ad->SetOnUserEarnedReward([&](const Reward&) { ++delivered; });
    ASSERT_TRUE(ad->Show());
    s.ads.WatchToEnd();
  }
  EXPECT_EQ(delivered.load(), 0);
}

TEST(AdSdkThreads, TheRewardNotificationRunsOnTheThreadTheSettingsName) {
  for (RewardThread thread : {RewardThread::Worker, RewardThread::Main}) {
    engine::Random random(3);
    engine::adsdk::AdSdk sdk(Quick(thread), random);
    sdk.Initialize({});
    sdk.Advance(0.5);
    auto ad = sdk.CreateRewardedAd("unit-1");
    std::thread::id heardOn;
    ad->SetOnUserEarnedReward([&](const Reward&) { heardOn = std::this_thread::get_id(); });
    ad->Load({});
    sdk.Advance(1.0);
    ASSERT_TRUE(ad->Show());
    sdk.Advance(3.0);
    // The SDK hands the notification over and waits for it, so it has run by now.
    EXPECT_EQ(heardOn == std::this_thread::get_id(), thread == RewardThread::Main);
    EXPECT_NE(heardOn, std::thread::id());
  }
}

}  // namespace

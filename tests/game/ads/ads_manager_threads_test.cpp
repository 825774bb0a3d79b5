// The ad's reward crosses from the SDK's worker thread to the game's thread before the
// manager sees it. Also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <thread>

#include "AdsRig.h"
#include "game/ads/AdsManager.h"

namespace toyswap {
namespace {

using testing::AdsRig;

TEST(AdsManagerThreads, ARewardFromTheWorkerRunsTheActionOnTheMainThread) {
  AdsRig rig(AdsRig::Quick(engine::adsdk::RewardThread::Worker));
  rig.UntilLoaded();
  const std::thread::id main = std::this_thread::get_id();
  int runs = 0;
  bool offMain = false;
  int coins = 0;  // game state that only the main thread touches
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(rig.manager->WatchRewardedinterstitial([&] {
      offMain |= std::this_thread::get_id() != main;
      ++runs;
      coins += 50;
    })) << "round "
        << round;
    rig.game.Wait(2.1);  // the countdown runs out and the worker reports the reward
    EXPECT_EQ(runs, round + 1);
    ASSERT_TRUE(rig.ads.Close());
    rig.game.Wait(1.1);  // the ad asked for after the reward has loaded
  }
  EXPECT_FALSE(offMain);
  EXPECT_EQ(coins, 150);
}

}  // namespace
}  // namespace toyswap

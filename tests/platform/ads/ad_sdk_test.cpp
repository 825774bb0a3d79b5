/*
 * Tests the ad SDK mostly without a scene, moving its clock by hand through Advance. A test
 * initialises the SDK, steps it, then creates, loads and shows an ad, with a step after each
 * request because results arrive only when the clock is advanced. RecordingPresenter stands in for
 * the overlay and keeps the order of its calls. Other tests cover how the configuration is read
 * from settings and what an ad handle does once its SDK is gone.
 */
#include "platform/ads/AdSdk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InstantAds.h"
#include "platform/ads/Ads.h"
#include "platform/core/Random.h"
#include "platform/system/Settings.h"
#include "support/HeadlessGame.h"

namespace {

using engine::adsdk::AdSdk;
using engine::adsdk::AdState;
using engine::adsdk::Config;
using engine::adsdk::FillMode;
using engine::adsdk::LoadError;
using engine::adsdk::RewardThread;

// What the overlay would have been told, in order.
struct RecordingPresenter : engine::adsdk::AdPresenter {
  std::vector<std::string> calls;
  // The length is cut to whole seconds, so 3.0 is recorded as "3" and the expected list needs no
  // decimal formatting.
  void ShowAd(const std::string& unitId, double length) override {
    calls.push_back("show " + unitId + " " + std::to_string(static_cast<int>(length)));
  }
  void Countdown(int secondsLeft) override { calls.push_back(std::to_string(secondsLeft)); }
  void HideAd() override { calls.push_back("hide"); }
};

using ads_test::InstantConfig;

// Steps the clock in 1/60 s frames, as a game would. The small margin keeps rounding in the
// running sum from adding a frame: 0.45 s gives 27 steps, not 28.
void AdvanceFor(AdSdk& sdk, double seconds) {
  for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60.0)
    sdk.Advance(1.0 / 60.0);
}

TEST(AdSdk, ThePresenterCountsDownToTheRewardAndHidesOnClose) {
  engine::Random random;
  AdSdk sdk(InstantConfig(), random);
  RecordingPresenter presenter;
  sdk.SetPresenter(&presenter);
  sdk.Initialize({});
  // A step of no time is enough to complete a request whose delay is zero.
  sdk.Advance(0.0);
  auto ad = sdk.CreateRewardedAd("unit-7");
  int rewards = 0;
  ad->SetOnUserEarnedReward([&](const engine::adsdk::Reward&) { ++rewards; });
  ad->Load({});
  sdk.Advance(0.0);
  ASSERT_TRUE(ad->Show());
  AdvanceFor(sdk, 2.0);
  EXPECT_EQ(rewards, 0);
  // The total is now 3.05 s, just past the ad's 3 s length, so the reward is due.
  AdvanceFor(sdk, 1.05);
  EXPECT_EQ(rewards, 1);
  AdvanceFor(sdk, 2.0);
  EXPECT_TRUE(sdk.Close());
  // Each number appears once although the clock moved in hundreds of small steps, so the presenter
  // hears only changes of the whole second. The 2 s after the reward add nothing: the ad stays up
  // until Close.
  EXPECT_EQ(presenter.calls,
            (std::vector<std::string>{"show unit-7 3", "3", "2", "1", "0", "hide"}));
  EXPECT_EQ(rewards, 1);
}

TEST(AdSdk, AFillRateDrawsFromTheSeededSource) {
  // Loads 40 ads from a fresh source with the given seed and returns one character for each: x for
  // filled, a dot for no fill, and a question mark for any other outcome, which must not occur.
  const auto fills = [](std::uint64_t seed) {
    engine::Random random(seed);
    Config c = InstantConfig();
    c.fill = FillMode::Rate;
    c.fillRate = 0.5;
    AdSdk sdk(c, random);
    sdk.Initialize({});
    sdk.Advance(0.0);
    std::string out;
    for (int i = 0; i < 40; ++i) {
      auto ad = sdk.CreateRewardedAd("u");
      ad->Load({});
      sdk.Advance(0.0);
      out += ad->IsLoaded() ? 'x' : (ad->Error() == LoadError::NoFill ? '.' : '?');
    }
    return out;
  };
  const std::string first = fills(11);
  EXPECT_EQ(fills(11), first);
  EXPECT_NE(fills(12), first);
  EXPECT_NE(first.find('x'), std::string::npos);
  EXPECT_NE(first.find('.'), std::string::npos);
  EXPECT_EQ(first.find('?'), std::string::npos);
}

TEST(AdSdk, InitialisingAgainCompletesAtTheNextStepAndLoadsKeepTheirDelay) {
  engine::Random random;
  Config c = InstantConfig();
  c.initDelay = 1.0;
  c.loadDelay = 0.5;
  AdSdk sdk(c, random);
  int first = 0;
  int second = 0;
  sdk.Initialize([&](const engine::adsdk::InitStatus&) { ++first; });
  AdvanceFor(sdk, 0.5);
  sdk.Initialize([&](const engine::adsdk::InitStatus&) { ++second; });  // joins the first
  // At 0.95 s neither callback has run. The next 0.1 s passes the 1 s deadline and both run, so
  // the second request, made at 0.5 s, did not restart the delay.
  AdvanceFor(sdk, 0.45);
  EXPECT_EQ(first + second, 0);
  AdvanceFor(sdk, 0.1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  // The SDK is ready by now, so a further request skips the 1 s delay and is answered in a single
  // step.
  sdk.Initialize([&](const engine::adsdk::InitStatus&) { ++second; });
  sdk.Advance(1.0 / 60.0);
  EXPECT_EQ(second, 2);

  auto ad = sdk.CreateRewardedAd("u");
  ad->Load({});
  ad->Load({});  // already loading: ignored, the first deadline stands
  AdvanceFor(sdk, 0.45);
  EXPECT_EQ(ad->State(), AdState::Loading);
  AdvanceFor(sdk, 0.1);
  EXPECT_TRUE(ad->IsLoaded());
}

TEST(AdSdk, ConfigComesFromTheSettings) {
  engine::Settings settings;
  // LoadFile gives a result that tests false on success, hence ASSERT_FALSE.
  ASSERT_FALSE(settings.LoadFile(std::string(TOYSWAP_SOURCE_DIR) + "/content/settings.json"));
  const Config shipped = Config::FromSettings(settings);
  EXPECT_EQ(shipped.rewardThread, RewardThread::Worker);
  EXPECT_EQ(shipped.fill, FillMode::Always);
  EXPECT_GT(shipped.length, 0.0);

  settings.Set("ads.fill", "rate");
  settings.Set("ads.fillRate", "0.25");
  settings.Set("ads.rewardThread", "main");
  settings.Set("ads.length", "2");
  settings.Set("ads.rewardType", "gems");
  settings.Set("ads.rewardAmount", "5");
  const Config c = Config::FromSettings(settings);
  EXPECT_EQ(c.fill, FillMode::Rate);
  EXPECT_DOUBLE_EQ(c.fillRate, 0.25);
  EXPECT_EQ(c.rewardThread, RewardThread::Main);
  EXPECT_DOUBLE_EQ(c.length, 2.0);
  EXPECT_EQ(c.rewardType, "gems");
  EXPECT_EQ(c.rewardAmount, 5);
}

TEST(AdSdk, TheAdsFacilityTakesItsConfigFromTheScenesSettings) {
  testing_support::HeadlessGame game;
  engine::Settings settings;
  settings.Set("ads.length", "2.5");
  settings.Set("ads.rewardThread", "main");
  game.GetScene().Emplace<engine::Settings>(std::move(settings));
  // No Ads facility is put into the scene here, so Get has to supply one configured from the
  // settings. They must therefore be in place before this first call.
  const Config& c = game.GetScene().Get<engine::Ads>().Sdk().GetConfig();
  EXPECT_DOUBLE_EQ(c.length, 2.5);
  EXPECT_EQ(c.rewardThread, RewardThread::Main);
  EXPECT_EQ(c.fill, FillMode::Always);  // not set: the default
}

TEST(AdSdk, HandlesOutliveTheSdkHarmlessly) {
  engine::Random random;
  std::shared_ptr<engine::adsdk::RewardedAd> ad;
  {
    AdSdk sdk(InstantConfig(), random);
    sdk.Initialize({});
    sdk.Advance(0.0);
    ad = sdk.CreateRewardedAd("u");
    ad->Load({});
    sdk.Advance(0.0);
    ASSERT_TRUE(ad->Show());
  }
  // With the SDK destroyed in mid-show, the handle refuses to show, ignores Load and keeps the
  // last state it had.
  EXPECT_FALSE(ad->Show());
  ad->Load({});
  EXPECT_EQ(ad->State(), AdState::Showing);
}

}  // namespace

#pragma once

#include <string>
#include <vector>

#include "game/ads/AdsManager.h"
#include "platform/ads/Ads.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "support/HeadlessGame.h"

namespace toyswap::testing {

// What the ad stand-in put on the screen: the units it showed, and whether an ad is up.
class SeenAds final : public engine::adsdk::AdPresenter {
 public:
  void ShowAd(const std::string& unitId, double /*length*/) override {
    shown.push_back(unitId);
    up = true;
  }
  void Countdown(int /*secondsLeft*/) override {}
  void HideAd() override { up = false; }

  std::vector<std::string> shown;
  bool up = false;
};

// A scene with the ads stand-in on quick timings (ready at 0.5 s, an ad loaded 1 s after it
// is asked for, 2 s on screen) and the ads manager on its own object.
struct AdsRig {
  static engine::adsdk::Config Quick(
      engine::adsdk::RewardThread thread = engine::adsdk::RewardThread::Main) {
    engine::adsdk::Config c;
    c.initDelay = 0.5;
    c.loadDelay = 1.0;
    c.length = 2.0;
    c.rewardThread = thread;
    return c;
  }

  explicit AdsRig(engine::adsdk::Config config = Quick())
      : ads(game.GetScene().Emplace<engine::Ads>(game.GetScene(), std::move(config))) {
    ads.Sdk().SetPresenter(&seen);
    engine::Scene::BuildScope build(game.GetScene());
    manager = game.GetScene().CreateObject("AdsManager")->AddComponent<AdsManager>();
    manager->AdmobAndroidRewarded = "unit-1";
  }
  ~AdsRig() { ads.Sdk().SetPresenter(nullptr); }

  // Until the first advertisement has loaded (the SDK starts with the first frame).
  void UntilLoaded() { game.Wait(1.6); }

  testing_support::HeadlessGame game;
  engine::Ads& ads;
  SeenAds seen;
  AdsManager* manager = nullptr;
};

}  // namespace toyswap::testing

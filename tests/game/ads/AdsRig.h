#pragma once

#include <string>
#include <vector>

#include "game/ads/AdsManager.h"
#include "platform/ads/Ads.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "support/game/BuiltScene.h"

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

// The ads manager the game builds, among the other managers, over the ads stand-in on
// quick timings (ready at 0.5 s, an ad loaded 1 s after it is asked for, 2 s on screen).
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
  static testing_support::BuiltScene::Options Parts(engine::adsdk::Config config) {
    testing_support::BuiltScene::Options o;
    o.ads = std::move(config);
    return o;
  }

  explicit AdsRig(engine::adsdk::Config config = Quick())
      : game(Parts(std::move(config))),
        ads(game.GetScene().Get<engine::Ads>()),
        manager(AdsManager::Instance()),
        unit(game.Settings().GetString("ads.unitId")) {
    ads.Sdk().SetPresenter(&seen);
  }
  ~AdsRig() { ads.Sdk().SetPresenter(nullptr); }

  // Until the first advertisement has loaded (the SDK starts with the first frame).
  void UntilLoaded() { game.Wait(1.6); }

  testing_support::BuiltScene game;
  engine::Ads& ads;
  AdsManager* manager;
  std::string unit;  // the settings' advertisement unit
  SeenAds seen;
};

}  // namespace toyswap::testing

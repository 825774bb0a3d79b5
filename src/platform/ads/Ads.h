#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdSdk.h"
#include "platform/scene/FrameSystem.h"

namespace engine {

class MainThreadQueue;
class Scene;

// The game's handle on one rewarded advertisement, made by Ads::CreateRewardedAd. The
// holder may drop it at any time; the ad on screen lives on in the SDK until it closes.
class RewardedAd {
 public:
  using RewardHandler = std::function<void(const adsdk::Reward&)>;

  RewardedAd(std::shared_ptr<adsdk::RewardedAd> ad, MainThreadQueue& queue);

  const std::string& UnitId() const { return ad_->UnitId(); }
  void Load(const adsdk::AdRequest& request) { ad_->Load(request); }
  bool IsLoaded() const { return ad_->IsLoaded(); }
  bool Show() { return ad_->Show(); }
  // Runs on the main thread, in the frame after the SDK reports the reward.
  void SetOnUserEarnedReward(RewardHandler handler);

  adsdk::AdState State() const { return ad_->State(); }
  const adsdk::RequestConfiguration& LoadedWith() const { return ad_->LoadedWith(); }

 private:
  std::shared_ptr<adsdk::RewardedAd> ad_;
  MainThreadQueue* queue_;
};

// The game's way to the advertising SDK. Every notification the SDK gives (initialisation
// complete, reward earned) is posted to the scene's main-thread queue, so the game's
// handlers always run on the main thread, at the start of a frame, whichever thread the
// SDK called from. A handler that refers to scene objects keeps Refs and re-resolves them
// when it runs: the object may be gone by then.
//
// A scene facility: the frame loop advances the SDK's timeline with game time, and the
// SDK (with its worker thread) goes away with the scene, before the queue. Build it with
// scene.Get<Ads>() (settings from the scene's Settings, when there is one) or
// scene.Emplace<Ads>(scene, config).
class Ads : public FrameSystem {
 public:
  static constexpr FramePhase kPhase = FramePhase::Tweens;

  explicit Ads(Scene& scene);
  Ads(Scene& scene, adsdk::Config config);
  ~Ads() override;

  void Step(Scene& scene, float dt) override;

  // `onComplete` runs on the main thread once the SDK is ready.
  void Initialize(std::function<void(const adsdk::InitStatus&)> onComplete);
  bool IsInitialized() const;
  void SetRequestConfiguration(const adsdk::RequestConfiguration& configuration);
  const adsdk::RequestConfiguration& GetRequestConfiguration() const;
  std::shared_ptr<RewardedAd> CreateRewardedAd(std::string unitId);

  // The ad on screen, for the headless script ("ad watch", "ad close") and the overlay's
  // close button.
  bool IsShowing() const;
  bool WatchToEnd();
  bool Close();

  adsdk::AdSdk& Sdk() { return *sdk_; }

 private:
  MainThreadQueue& queue_;
  std::unique_ptr<adsdk::AdSdk> sdk_;
};

}  // namespace engine

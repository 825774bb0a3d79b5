/*
 * Connects the ad SDK to a scene: Step feeds it the frame's time, and callbacks come back through
 * the scene's main-thread queue. Initialisation and reward handlers are therefore posted rather
 * than run inside the SDK's own call, whichever thread that call is on. The remaining methods
 * forward directly.
 */
#include "platform/ads/Ads.h"

#include "platform/core/MainThreadQueue.h"
#include "platform/scene/Scene.h"
#include "platform/system/Settings.h"

namespace engine {
namespace {

adsdk::Config ConfigOf(Scene& scene) {
  const Settings* settings = scene.Find<Settings>();
  return settings ? adsdk::Config::FromSettings(*settings) : adsdk::Config{};
}

}  // namespace

RewardedAd::RewardedAd(std::shared_ptr<adsdk::RewardedAd> ad, MainThreadQueue& queue)
    : ad_(std::move(ad)), queue_(&queue) {}

void RewardedAd::SetOnUserEarnedReward(RewardHandler handler) {
  // Passing null on lets the SDK skip the notification. Wrapped, an empty handler would look set
  // and throw when the queue called it.
  if (!handler) {
    ad_->SetOnUserEarnedReward(nullptr);
    return;
  }
  // May run on the SDK's worker: it only posts. The queue outlives the SDK (both belong to
  // the scene, and the SDK's worker is joined when this facility goes).
  MainThreadQueue* queue = queue_;
  // The posted task owns copies of the handler and the reward, so replacing the handler or
  // dropping the ad afterwards does not cancel it.
  ad_->SetOnUserEarnedReward([queue, handler = std::move(handler)](const adsdk::Reward& reward) {
    queue->Post([handler, reward] { handler(reward); });
  });
}

Ads::Ads(Scene& scene) : Ads(scene, ConfigOf(scene)) {}

Ads::Ads(Scene& scene, adsdk::Config config)
    : queue_(scene.Queue()), sdk_(std::make_unique<adsdk::AdSdk>(std::move(config), scene.Rng())) {}

Ads::~Ads() = default;

void Ads::Step(Scene& /*scene*/, float dt) {
  sdk_->Advance(dt);
}

void Ads::Initialize(std::function<void(const adsdk::InitStatus&)> onComplete) {
  MainThreadQueue* queue = &queue_;
  sdk_->Initialize([queue, onComplete = std::move(onComplete)](const adsdk::InitStatus& status) {
    if (onComplete) queue->Post([onComplete, status] { onComplete(status); });
  });
}

bool Ads::IsInitialized() const {
  return sdk_->IsInitialized();
}

void Ads::SetRequestConfiguration(const adsdk::RequestConfiguration& configuration) {
  sdk_->SetRequestConfiguration(configuration);
}

const adsdk::RequestConfiguration& Ads::GetRequestConfiguration() const {
  return sdk_->GetRequestConfiguration();
}

// Dropping the returned wrapper during a showing does not lose the reward: the SDK holds the inner
// ad, whose handler refers to the queue and not to the wrapper.
std::shared_ptr<RewardedAd> Ads::CreateRewardedAd(std::string unitId) {
  return std::make_shared<RewardedAd>(sdk_->CreateRewardedAd(std::move(unitId)), queue_);
}

bool Ads::IsShowing() const {
  return sdk_->IsShowing();
}

bool Ads::WatchToEnd() {
  return sdk_->WatchToEnd();
}

bool Ads::Close() {
  return sdk_->Close();
}

}  // namespace engine

#include "game/ads/AdsManager.h"

#include "platform/ads/Ads.h"
#include "platform/scene/Scene.h"

namespace toyswap {

void AdsManager::OnCreated() {
  // There is one scene for the whole run, so the first manager lives as long as the game.
  if (!instance.TryRegister(this)) GetScene().Destroy(Object());
}

void AdsManager::OnStart() {
  if (instance.Get() == this) SetupAdmob();
}

void AdsManager::SetupAdmob() {
  // The completion comes through the main-thread queue, maybe after this manager is gone.
  const engine::Ref<AdsManager> self(this);
  GetScene().Get<engine::Ads>().Initialize([self](const engine::adsdk::InitStatus&) {
    AdsManager* manager = self.Get();
    if (!manager) return;
    engine::adsdk::RequestConfiguration configuration;
    configuration.tagForChildDirectedTreatment = engine::adsdk::ChildDirectedTag::Yes;
    manager->GetScene().Get<engine::Ads>().SetRequestConfiguration(configuration);
    manager->RequestADMOBRewardedAds();
  });
}

void AdsManager::RequestADMOBRewardedAds() {
  engine::Ads& ads = GetScene().Get<engine::Ads>();
  // Replacing the handle only drops it: one on screen still reports its reward.
  rewardedAd = ads.CreateRewardedAd(AdmobAndroidRewarded);
  const engine::adsdk::AdRequest request;
  const engine::Ref<AdsManager> self(this);
  rewardedAd->SetOnUserEarnedReward([self](const engine::adsdk::Reward&) {
    if (AdsManager* manager = self.Get()) manager->HandleUserEarnedReward();
  });
  rewardedAd->Load(request);
}

bool AdsManager::HasAdmobRewardedAds() const {
  return rewardedAd && rewardedAd->IsLoaded();
}

ReadyAdType AdsManager::AnyRewardedReady() const {
  return HasAdmobRewardedAds() ? ReadyAdType::admob : ReadyAdType::none;
}

void AdsManager::PlayAdmobRewarded() {
  if (rewardedAd) rewardedAd->Show();
  RequestADMOBRewardedAds();
}

bool AdsManager::WatchRewardedinterstitial(engine::Action Actioniftrue) {
  if (!HasAdmobRewardedAds()) return false;
  PlayAdmobRewarded();
  RewardUserAction = std::move(Actioniftrue);
  return true;
}

bool AdsManager::WatchRewardedAd(engine::Action Actioniftrue) {
  return WatchRewardedinterstitial(std::move(Actioniftrue));
}

void AdsManager::HandleUserEarnedReward() {
  if (!RewardUserAction) return;
  // A copy runs, so that the action may start another watch request (which replaces the
  // stored one) without pulling the running callable out from under itself.
  const engine::Action action = RewardUserAction;
  action();
  RequestADMOBRewardedAds();
}

}  // namespace toyswap

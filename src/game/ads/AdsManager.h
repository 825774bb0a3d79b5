#pragma once

#include <memory>
#include <string>

#include "platform/core/Action.h"
#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"

namespace engine {
class RewardedAd;
}  // namespace engine

namespace toyswap {

// What the readiness queries answer. Only admob and none are ever returned; the other two
// values keep their numbers for whoever stores or compares them.
enum class ReadyAdType { vungle = 0, chatboost = 1, admob = 2, none = 3 };

// The game's side of the advertising SDK. It starts the SDK once, marks every request as
// child-directed, keeps one rewarded advertisement loading or loaded, and shows it in
// exchange for an action that runs when the player earns the reward.
//
// The manager holds the current advertisement handle alone; the SDK keeps the one on
// screen alive (with its reward notification) after the manager has moved on to the next.
// Every notification reaches the manager on the main thread: the platform's ads layer
// carries it there through the main-thread queue, whichever thread the SDK used.
//
// A scene singleton; a duplicate destroys its own object.
class AdsManager : public engine::Component {
 public:
  static inline engine::SingletonSlot<AdsManager> instance;
  static AdsManager* Instance() { return instance.Get(); }

  // The ad unit of the rewarded advertisement, from the build's settings.
  std::string AdmobAndroidRewarded;
  // The action of the last successful watch request. It is kept after it has run; the next
  // successful request replaces it.
  engine::Action RewardUserAction;

  // The reward contract: false, and nothing else happens, when no advertisement is held or
  // the held one has not loaded. Otherwise shows it, starts loading the next one, keeps
  // `Actioniftrue` and returns true; the action runs later, on the main thread, if and when
  // the player earns the reward.
  bool WatchRewardedinterstitial(engine::Action Actioniftrue);
  bool WatchRewardedAd(engine::Action Actioniftrue);

  ReadyAdType AnyRewardedReady() const;
  bool HasAdmobRewardedAds() const;

 protected:
  void OnCreated() override;
  void OnStart() override;

 private:
  void SetupAdmob();
  void RequestADMOBRewardedAds();
  void PlayAdmobRewarded();
  void HandleUserEarnedReward();

  std::shared_ptr<engine::RewardedAd> rewardedAd;
};

}  // namespace toyswap

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Random;
class Settings;
class WorkerThread;
}  // namespace engine

// The stand-in for a rewarded-advertisement SDK: no such SDK exists on this machine, so
// this one is written from what the game expects of it. Its timing, its fill and the
// thread of its reward notification come from settings, so that tests and scripted play
// can drive every path. Nothing is fetched or sent anywhere.
//
// Like a real SDK it keeps its own timeline. The frame loop advances it with game time
// (Advance), so its delays never read the wall clock; only the earned-reward notification
// may run on the SDK's worker thread. Everything else is main thread only.
namespace engine::adsdk {

struct Reward {
  std::string type;
  int amount = 0;
};

struct InitStatus {
  bool ready = false;
};

// The child-directed-treatment tag of every request that follows.
enum class ChildDirectedTag { NotSet, Yes, No };

struct RequestConfiguration {
  ChildDirectedTag tagForChildDirectedTreatment = ChildDirectedTag::NotSet;
  bool operator==(const RequestConfiguration&) const = default;
};

// One advertisement request. The stand-in reads nothing from it; it is kept so that a
// caller builds requests as it would for a real SDK.
struct AdRequest {
  std::vector<std::string> keywords;
};

enum class FillMode { Always, Never, Rate };
enum class RewardThread { Worker, Main };

// The stand-in's behaviour. Durations are seconds on the SDK's timeline.
struct Config {
  double initDelay = 0.5;  // from Initialize to its completion
  double loadDelay = 1.0;  // from Load to loaded (or failed)
  FillMode fill = FillMode::Always;
  double fillRate = 1.0;  // with FillMode::Rate: the chance that a load fills
  double length = 5.0;    // how long an ad runs before its reward and close button
  RewardThread rewardThread = RewardThread::Worker;
  std::string rewardType = "coins";
  int rewardAmount = 1;

  // From the "ads.*" settings; a missing or unreadable one keeps the default above.
  static Config FromSettings(const Settings& settings);
};

enum class AdState {
  New,           // made, not asked to load
  Loading,       // waiting for the load delay to pass
  Loaded,        // ready to show
  FailedToLoad,  // no fill, or asked to load before the SDK was ready; may load again
  Showing,       // on screen
  Finished,      // shown and closed; an ad is shown once
};

enum class LoadError { None, NotInitialized, NoFill };

// What the ad overlay is told. The SDK calls it on the main thread; the overlay's close
// button calls AdSdk::Close.
class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  // A full-screen card goes up over the game for the ad of `unitId`.
  virtual void ShowAd(const std::string& unitId, double length) = 0;
  // Whole seconds left before the reward; 0 when the close button is to appear.
  virtual void Countdown(int secondsLeft) = 0;
  virtual void HideAd() = 0;
};

class AdSdk;

// A rewarded advertisement. The SDK hands them out as shared handles: a holder may drop
// one at any time, and the one on screen stays alive (with its reward notification) until
// it closes, held by the SDK.
class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
 public:
  // The earned-reward notification. With RewardThread::Worker it runs on the SDK's worker
  // thread: it must touch neither the SDK nor the scene there, only hand the reward on
  // (the platform's Ads layer posts it to the main-thread queue).
  using RewardHandler = std::function<void(const Reward&)>;

  struct Key {
   private:
    friend class AdSdk;
    Key() = default;
  };
  RewardedAd(Key, AdSdk* sdk, std::string unitId);

  const std::string& UnitId() const { return unitId_; }
  // Starts loading, unless it is already loading, loaded or used.
  void Load(const AdRequest& request);
  bool IsLoaded() const { return state_ == AdState::Loaded; }
  // Puts the ad on screen. False (and nothing happens) when it is not loaded or another ad
  // is on screen.
  bool Show();
  void SetOnUserEarnedReward(RewardHandler handler) { onReward_ = std::move(handler); }

  AdState State() const { return state_; }
  LoadError Error() const { return error_; }
  // The global request configuration in force when Load was last called.
  const RequestConfiguration& LoadedWith() const { return loadedWith_; }

 private:
  friend class AdSdk;

  AdSdk* sdk_;  // cleared when the SDK goes away first
  std::string unitId_;
  AdState state_ = AdState::New;
  LoadError error_ = LoadError::None;
  RequestConfiguration loadedWith_;
  double loadDue_ = 0.0;
  RewardHandler onReward_;
};

class AdSdk {
 public:
  // `random` is the scene's seeded source (fill-rate draws); it must outlive the SDK.
  AdSdk(Config config, Random& random);
  // Joins the worker thread; handles still held elsewhere stop working.
  ~AdSdk();
  AdSdk(const AdSdk&) = delete;
  AdSdk& operator=(const AdSdk&) = delete;

  // Not owned; the presenter calls SetPresenter(nullptr) before it goes away.
  void SetPresenter(AdPresenter* presenter) { presenter_ = presenter; }

  // Completes after the init delay, on the main thread inside Advance. Asked again once
  // ready, it completes at the next Advance.
  void Initialize(std::function<void(const InitStatus&)> onComplete);
  bool IsInitialized() const { return initialized_; }
  void SetRequestConfiguration(const RequestConfiguration& configuration) {
    requestConfiguration_ = configuration;
  }
  const RequestConfiguration& GetRequestConfiguration() const { return requestConfiguration_; }

  std::shared_ptr<RewardedAd> CreateRewardedAd(std::string unitId);

  // Moves the SDK's timeline on: initialisation completes, loads fill or fail, the ad on
  // screen counts down and, at its end, earns its reward.
  void Advance(double seconds);

  // The ad on screen. WatchToEnd earns its reward (if it has not yet) and closes it; Close
  // closes it, with no reward unless the countdown had already run out. Both are false
  // when no ad shows.
  bool IsShowing() const { return showing_ != nullptr; }
  bool WatchToEnd();
  bool Close();

  const Config& GetConfig() const { return config_; }
  double Now() const { return now_; }

 private:
  friend class RewardedAd;

  void StartLoad(RewardedAd& ad);
  bool StartShow(RewardedAd& ad);
  void FinishLoad(RewardedAd& ad);
  void EarnReward();
  void Prune();

  Config config_;
  Random& random_;
  AdPresenter* presenter_ = nullptr;
  double now_ = 0.0;

  struct PendingInit {
    double due;
    std::function<void(const InitStatus&)> onComplete;
  };
  std::vector<PendingInit> pendingInits_;
  bool initStarted_ = false;
  bool initialized_ = false;
  double readyAt_ = 0.0;  // when the first initialisation completes
  RequestConfiguration requestConfiguration_;

  std::vector<std::weak_ptr<RewardedAd>> ads_;  // every handle made, to advance and detach
  std::shared_ptr<RewardedAd> showing_;
  double showEnd_ = 0.0;
  bool rewarded_ = false;
  int shownCountdown_ = -1;

  std::unique_ptr<WorkerThread> worker_;  // delivers the reward with RewardThread::Worker
};

}  // namespace engine::adsdk

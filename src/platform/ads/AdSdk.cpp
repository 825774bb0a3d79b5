/*
 * Runs rewarded ads as a state machine on a private clock, now_, that moves only in Advance.
 * Initialize, Load and Show merely record deadlines; each Advance then settles initialisation
 * first, loads next and the ad on screen last. The SDK keeps weak pointers to the ads it makes and
 * a strong one only to the ad being shown. EarnReward is reached from Advance or WatchToEnd, and
 * rewarded_ keeps it to one reward per showing.
 */
#include "platform/ads/AdSdk.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/core/Random.h"
#include "platform/system/Settings.h"
#include "platform/system/WorkerThread.h"

namespace engine::adsdk {
namespace {

// Float game time summed frame by frame lands a hair off whole values; a deadline within
// this of now counts as reached.
constexpr double kTimeSlack = 1e-6;

}  // namespace

// Unknown words fall back too: a fill other than "never" or "rate" means Always, and a reward
// thread other than "main" means Worker.
Config Config::FromSettings(const Settings& settings) {
  Config c;
  c.initDelay = settings.GetFloat("ads.initDelay", static_cast<float>(c.initDelay));
  c.loadDelay = settings.GetFloat("ads.loadDelay", static_cast<float>(c.loadDelay));
  const std::string fill = settings.GetString("ads.fill", "always");
  c.fill = fill == "never" ? FillMode::Never : fill == "rate" ? FillMode::Rate : FillMode::Always;
  c.fillRate = settings.GetFloat("ads.fillRate", static_cast<float>(c.fillRate));
  c.length = settings.GetFloat("ads.length", static_cast<float>(c.length));
  c.rewardThread = settings.GetString("ads.rewardThread", "worker") == "main"
                       ? RewardThread::Main
                       : RewardThread::Worker;
  c.rewardType = settings.GetString("ads.rewardType", c.rewardType);
  c.rewardAmount = settings.GetInt("ads.rewardAmount", c.rewardAmount);
  return c;
}

RewardedAd::RewardedAd(Key, AdSdk* sdk, std::string unitId)
    : sdk_(sdk), unitId_(std::move(unitId)) {}

void RewardedAd::Load(const AdRequest& /*request*/) {
  if (!sdk_) return;
  // A second Load during loading is ignored, so it cannot push the deadline back.
  if (state_ != AdState::New && state_ != AdState::FailedToLoad) return;
  sdk_->StartLoad(*this);
}

bool RewardedAd::Show() {
  return sdk_ && sdk_->StartShow(*this);
}

AdSdk::AdSdk(Config config, Random& random)
    : config_(std::move(config)),
      random_(random),
      worker_(std::make_unique<WorkerThread>("ad-sdk")) {
  // A negative duration becomes zero, so no deadline lies before the call that sets it. The fill
  // rate needs no clamp: FinishLoad copes with values outside 0 to 1.
  config_.initDelay = std::max(0.0, config_.initDelay);
  config_.loadDelay = std::max(0.0, config_.loadDelay);
  config_.length = std::max(0.0, config_.length);
}

AdSdk::~AdSdk() {
  worker_->Stop();
  for (auto& weak : ads_) {
    if (auto ad = weak.lock()) ad->sdk_ = nullptr;
  }
  if (showing_) showing_->sdk_ = nullptr;
}

void AdSdk::Initialize(std::function<void(const InitStatus&)> onComplete) {
  if (!initStarted_) {
    initStarted_ = true;
    readyAt_ = now_ + config_.initDelay;
  }
  // Calls made before completion share the first deadline. With a delay of 0.5, calls at 0 and 0.3
  // both fall due at 0.5, while one at 2.0, once ready, is due at 2.0 and completes in the next
  // Advance.
  pendingInits_.push_back({initialized_ ? now_ : readyAt_, std::move(onComplete)});
}

std::shared_ptr<RewardedAd> AdSdk::CreateRewardedAd(std::string unitId) {
  Prune();
  auto ad = std::make_shared<RewardedAd>(RewardedAd::Key{}, this, std::move(unitId));
  ads_.push_back(ad);
  return ad;
}

void AdSdk::StartLoad(RewardedAd& ad) {
  ad.loadedWith_ = requestConfiguration_;
  // Fails at once, without waiting for the load delay; the caller has to call Load again after
  // initialisation.
  if (!initialized_) {
    ad.state_ = AdState::FailedToLoad;
    ad.error_ = LoadError::NotInitialized;
    return;
  }
  ad.state_ = AdState::Loading;
  ad.error_ = LoadError::None;
  ad.loadDue_ = now_ + config_.loadDelay;
}

void AdSdk::FinishLoad(RewardedAd& ad) {
  bool filled = config_.fill == FillMode::Always;
  if (config_.fill == FillMode::Rate) {
    // The draw happens whatever the rate, so a seed replays the same sequence.
    const float draw = random_.Range(0.0f, 1.0f);
    // At a rate of 0.3 a draw of 0.25 fills and 0.6 does not. Only Rate mode draws, so changing
    // the mode shifts later results from the shared random source.
    filled = config_.fillRate >= 1.0 || (config_.fillRate > 0.0 && draw < config_.fillRate);
  }
  ad.state_ = filled ? AdState::Loaded : AdState::FailedToLoad;
  ad.error_ = filled ? LoadError::None : LoadError::NoFill;
}

bool AdSdk::StartShow(RewardedAd& ad) {
  if (ad.state_ != AdState::Loaded || showing_) return false;
  ad.state_ = AdState::Showing;
  showing_ = ad.shared_from_this();
  showEnd_ = now_ + config_.length;
  rewarded_ = false;
  shownCountdown_ = static_cast<int>(std::ceil(config_.length - kTimeSlack));
  if (presenter_) {
    presenter_->ShowAd(ad.unitId_, config_.length);
    presenter_->Countdown(shownCountdown_);
  }
  return true;
}

void AdSdk::Advance(double seconds) {
  now_ += std::max(0.0, seconds);

  // Completions run over what was due when this step began; a callback may ask for more
  // (another Initialize, a new ad) without disturbing the walk.
  if (initStarted_ && !initialized_ && readyAt_ <= now_ + kTimeSlack) initialized_ = true;
  if (initialized_ && !pendingInits_.empty()) {
    std::vector<PendingInit> due;
    // Requests not yet due move to the front and due ones to the back, each group in call order.
    // The due ones leave the member vector before any callback runs, because a callback may append
    // to it.
    auto split =
        std::stable_partition(pendingInits_.begin(), pendingInits_.end(),
                              [&](const PendingInit& p) { return p.due > now_ + kTimeSlack; });
    std::move(split, pendingInits_.end(), std::back_inserter(due));
    pendingInits_.erase(split, pendingInits_.end());
    for (PendingInit& p : due) {
      if (p.onComplete) p.onComplete(InitStatus{true});
    }
  }

  Prune();
  std::vector<std::shared_ptr<RewardedAd>> loading;
  // Loads due in the same step finish in the order the ads were created, not by deadline, which
  // fixes which ad gets which random draw.
  for (auto& weak : ads_) {
    auto ad = weak.lock();
    if (ad && ad->state_ == AdState::Loading && ad->loadDue_ <= now_ + kTimeSlack) {
      loading.push_back(std::move(ad));
    }
  }
  for (auto& ad : loading)
    FinishLoad(*ad);

  if (showing_ && !rewarded_) {
    // The presenter hears only changes of the rounded-up value: after 5, 4.2 seconds left is still
    // 5 and stays silent, 3.9 sends 4. A long step skips numbers or goes straight to the reward.
    const double left = showEnd_ - now_;
    if (left <= kTimeSlack) {
      EarnReward();
    } else if (const int whole = static_cast<int>(std::ceil(left - kTimeSlack));
               whole != shownCountdown_) {
      shownCountdown_ = whole;
      if (presenter_) presenter_->Countdown(whole);
    }
  }
}

void AdSdk::EarnReward() {
  // Set before the handler runs, so a main-thread handler that calls WatchToEnd cannot earn twice.
  rewarded_ = true;
  shownCountdown_ = 0;
  if (presenter_) presenter_->Countdown(0);
  // Copied because a main-thread handler may close the ad, which can destroy it and the handler
  // stored in it.
  const RewardedAd::RewardHandler handler = showing_->onReward_;
  if (!handler) return;
  const Reward reward{config_.rewardType, config_.rewardAmount};
  if (config_.rewardThread == RewardThread::Main) {
    handler(reward);
    return;
  }
  // The notification runs on the worker, as a real SDK's would. The SDK then waits for
  // the worker to finish it, so the hand-off lands in the same frame on every run and a
  // seed replays the same game.
  worker_->Post([handler, reward] { handler(reward); });
  // The main thread blocks here, so a handler that waits for the main thread would never return.
  worker_->WaitIdle();
}

bool AdSdk::WatchToEnd() {
  if (!showing_) return false;
  // The reward must come before Close, which clears the showing_ pointer that EarnReward reads the
  // handler from.
  if (!rewarded_) EarnReward();
  Close();
  return true;
}

bool AdSdk::Close() {
  if (!showing_) return false;
  // The local handle keeps the ad alive to the end of this call even if nobody else holds it.
  // HideAd then runs with no ad showing.
  const std::shared_ptr<RewardedAd> closing = std::move(showing_);
  showing_.reset();
  closing->state_ = AdState::Finished;
  shownCountdown_ = -1;
  if (presenter_) presenter_->HideAd();
  return true;
}

void AdSdk::Prune() {
  std::erase_if(ads_, [](const std::weak_ptr<RewardedAd>& w) { return w.expired(); });
}

}  // namespace engine::adsdk

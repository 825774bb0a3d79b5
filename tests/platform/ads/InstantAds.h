#pragma once
// The ad service's settings for tests that play an ad through on the main thread: it is
// ready at once, loads at once, and an ad lasts 3 s.

#include "platform/ads/AdSdk.h"

namespace ads_test {

inline engine::adsdk::Config InstantConfig() {
  engine::adsdk::Config c;
  c.initDelay = 0.0;
  c.loadDelay = 0.0;
  c.length = 3.0;
  c.rewardThread = engine::adsdk::RewardThread::Main;
  return c;
}

}  // namespace ads_test

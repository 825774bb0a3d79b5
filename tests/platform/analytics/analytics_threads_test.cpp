// The dependency check completes on the SDK's worker; its continuation switches the SDK
// on from there, as the game's start-up does. Runs under ThreadSanitizer.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include "platform/analytics/AnalyticsSdk.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using engine::analytics::AnalyticsSdk;
using engine::analytics::Config;
using engine::analytics::DependencyStatus;

using test_support::ScratchDir;

// The promises carry the thread id and status out of the callback, and get() blocks until the
// callback has set them. Available must end with both collections on and an event log on disk;
// Outdated leaves all three absent.
TEST(AnalyticsCheck, CompletesOnTheWorkerWithTheConfiguredStatus) {
  for (DependencyStatus status : {DependencyStatus::Available, DependencyStatus::Outdated}) {
    ScratchDir dir;
    AnalyticsSdk sdk(Config{status, dir.Path()});
    std::promise<std::thread::id> ranOn;
    std::promise<DependencyStatus> heard;
    sdk.CheckAndFixDependenciesAsync([&](DependencyStatus s) {
      ranOn.set_value(std::this_thread::get_id());
      heard.set_value(s);
      if (s == DependencyStatus::Available) {
        sdk.DefaultApp();
        sdk.SetAnalyticsCollectionEnabled(true);
        sdk.SetCrashCollectionEnabled(true);
      }
    });
    EXPECT_NE(ranOn.get_future().get(), std::this_thread::get_id());
    EXPECT_EQ(heard.get_future().get(), status);
    // Needed because the promises are fulfilled before the callback switches collection on.
    // Without this wait, the checks below could run while the worker is still doing so.
    sdk.WaitForPendingWork();
    const bool on = status == DependencyStatus::Available;
    EXPECT_EQ(sdk.IsAnalyticsCollectionEnabled(), on);
    EXPECT_EQ(sdk.IsCrashCollectionEnabled(), on);
    EXPECT_EQ(fs::exists(sdk.EventLogPath()), on);
    EXPECT_EQ(sdk.DefaultApp().Name(), "default");
  }
}

TEST(AnalyticsCheck, TheSdkJoinsItsWorkerWhenItGoesAway) {
  ScratchDir dir;
  // Declared, like the folder, before the SDK so that both outlive the worker that uses them.
  int completions = 0;  // read only after the SDK, and so its worker, is gone
  {
    AnalyticsSdk sdk(Config{DependencyStatus::Available, dir.Path()});
    for (int i = 0; i < 3; ++i)
      sdk.CheckAndFixDependenciesAsync([&](DependencyStatus) {
        ++completions;
        sdk.SetAnalyticsCollectionEnabled(true);
      });
  }
  // The SDK may go away before every queued check has run, so the count is only bounded, not
  // fixed.
  EXPECT_LE(completions, 3);
}

}  // namespace

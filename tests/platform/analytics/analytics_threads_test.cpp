// The dependency check completes on the SDK's worker; its continuation switches the SDK
// on from there, as the game's start-up does. Runs under ThreadSanitizer.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include "platform/analytics/AnalyticsSdk.h"

namespace {

namespace fs = std::filesystem;
using engine::analytics::AnalyticsSdk;
using engine::analytics::Config;
using engine::analytics::DependencyStatus;

struct ScratchDir {
  fs::path path;
  ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "toyswap-analytics-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

TEST(AnalyticsCheck, CompletesOnTheWorkerWithTheConfiguredStatus) {
  for (DependencyStatus status : {DependencyStatus::Available, DependencyStatus::Outdated}) {
    ScratchDir dir;
    AnalyticsSdk sdk(Config{status, dir.path});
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
  int completions = 0;  // read only after the SDK, and so its worker, is gone
  {
    AnalyticsSdk sdk(Config{DependencyStatus::Available, dir.path});
    for (int i = 0; i < 3; ++i)
      sdk.CheckAndFixDependenciesAsync([&](DependencyStatus) {
        ++completions;
        sdk.SetAnalyticsCollectionEnabled(true);
      });
  }
  EXPECT_LE(completions, 3);
}

}  // namespace

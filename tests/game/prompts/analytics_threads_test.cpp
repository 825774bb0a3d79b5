// The analytics start-up: the dependency check completes on the SDK's worker, which
// switches collection on, or logs one line and leaves everything off.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/analytics/AnalyticsSdk.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "scene/SceneParts.h"
#include "support/game/BuiltScene.h"

namespace toyswap {
namespace {

namespace analytics = engine::analytics;

// A data folder of the test's own, removed afterwards.
struct TempDir {
  TempDir() {
    path =
        std::filesystem::temp_directory_path() /
        ("toyswap-analytics-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The analytics starter where the game puts it (the last builder gives the managers' object
// one), over an SDK that writes into `dir`.
struct AnalyticsRun {
  static testing_support::BuiltScene::Options Parts(analytics::DependencyStatus status,
                                                    const std::filesystem::path& dir) {
    testing_support::BuiltScene::Options o;
    o.parts = {BuildLiveliness};
    o.analytics.emplace();
    o.analytics->dependencyStatus = status;
    o.analytics->dataDir = dir;
    return o;
  }
  AnalyticsRun(analytics::DependencyStatus status, const std::filesystem::path& dir)
      : game(Parts(status, dir)), sdk(game.GetScene().Find<analytics::AnalyticsSdk>()) {}
  testing_support::BuiltScene game;
  analytics::AnalyticsSdk* sdk;
};

TEST(Analyticsobject, AnAvailableCheckSwitchesCollectionOnFromTheWorker) {
  TempDir dir;
  engine::ScopedLogCapture log;
  AnalyticsRun run(analytics::DependencyStatus::Available, dir.path);
  EXPECT_FALSE(run.sdk->IsAnalyticsCollectionEnabled());
  run.game.Frames(1);  // the check starts before the first frame
  run.sdk->WaitForPendingWork();
  EXPECT_TRUE(run.sdk->IsAnalyticsCollectionEnabled());
  EXPECT_TRUE(run.sdk->IsCrashCollectionEnabled());
  EXPECT_NE(Read(run.sdk->EventLogPath()).find(R"("event":"session_start")"), std::string::npos);
  EXPECT_EQ(log.Count("analytics"), 0);
  // Once per run: later frames start no second check.
  run.game.Frames(5);
  run.sdk->WaitForPendingWork();
  const std::string events = Read(run.sdk->EventLogPath());
  EXPECT_EQ(events.find("session_start"), events.rfind("session_start"));
}

TEST(Analyticsobject, AFailedCheckLogsOneLineAndEnablesNothing) {
  for (const auto status :
       {analytics::DependencyStatus::Missing, analytics::DependencyStatus::Error}) {
    const std::string name(analytics::StatusName(status));
    SCOPED_TRACE(name);
    TempDir dir;
    engine::ScopedLogCapture log;
    AnalyticsRun run(status, dir.path);
    run.game.Frames(3);
    run.sdk->WaitForPendingWork();
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{"Could not resolve all analytics dependencies: " + name});
    EXPECT_FALSE(run.sdk->IsAnalyticsCollectionEnabled());
    EXPECT_FALSE(run.sdk->IsCrashCollectionEnabled());
    EXPECT_FALSE(std::filesystem::exists(run.sdk->EventLogPath()));
  }
}

}  // namespace
}  // namespace toyswap

/*
 * These tests judge AnalyticsSdk by what it leaves behind: the event log and crash log in its data
 * folder, and the process's signal handlers. Each file-based test points the SDK at a scratch
 * folder through InDir, switches collection on or off, then compares whole files through ReadAll.
 * Ending an SDK object's scope stands for the end of a run, so a second object on the same folder
 * plays the next launch. Fatal signals are raised only in forked children, and the parent reads
 * the files afterwards.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/analytics/AnalyticsSdk.h"
#include "platform/core/Log.h"
#include "platform/system/Settings.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using engine::analytics::AnalyticsSdk;
using engine::analytics::Config;
using engine::analytics::DependencyStatus;

using test_support::ScratchDir;

// A file that can't be opened reads as empty text, so a missing log shows up as a failed
// comparison, not an exception.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Config InDir(const fs::path& dir) {
  Config c;
  c.dataDir = dir;
  return c;
}

TEST(AnalyticsEvents, FirstOpenOncePerInstallationAndSessionStartOncePerRun) {
  ScratchDir dir;
  {
    AnalyticsSdk firstRun(InDir(dir.Path()));
    EXPECT_FALSE(fs::exists(firstRun.EventLogPath()));
    firstRun.SetAnalyticsCollectionEnabled(true);
    // Off and on again within one run must not add a second session_start.
    firstRun.SetAnalyticsCollectionEnabled(false);
    firstRun.SetAnalyticsCollectionEnabled(true);
    EXPECT_TRUE(firstRun.IsAnalyticsCollectionEnabled());
  }
  AnalyticsSdk secondRun(InDir(dir.Path()));
  secondRun.SetAnalyticsCollectionEnabled(true);
  // The first run gives the first two lines and the second run only the third, so the log must be
  // appended to, not rewritten.
  EXPECT_EQ(ReadAll(dir.Path() / "analytics.jsonl"),
            "{\"event\":\"first_open\",\"app\":\"default\"}\n"
            "{\"event\":\"session_start\",\"app\":\"default\"}\n"
            "{\"event\":\"session_start\",\"app\":\"default\"}\n");
}

TEST(AnalyticsEvents, NothingIsWrittenWhileCollectionIsOffOrWithoutAFolder) {
  ScratchDir dir;
  {
    AnalyticsSdk sdk(InDir(dir.Path()));
    sdk.SetAnalyticsCollectionEnabled(false);
    sdk.DefaultApp();
  }
  // Checked after the SDK is destroyed, so a file written by its destructor would count too.
  EXPECT_TRUE(fs::is_empty(dir.Path()));

  engine::ScopedLogCapture log;
  AnalyticsSdk nowhere(Config{});
  nowhere.SetAnalyticsCollectionEnabled(true);
  nowhere.SetCrashCollectionEnabled(true);
  // Without a folder the analytics switch still reads as on, while crash collection stays off.
  EXPECT_TRUE(nowhere.IsAnalyticsCollectionEnabled());
  EXPECT_FALSE(nowhere.IsCrashCollectionEnabled());
  EXPECT_TRUE(nowhere.EventLogPath().empty());
  EXPECT_TRUE(log.Lines().empty());
}

TEST(AnalyticsEvents, TheDefaultAppIsMadeOnce) {
  AnalyticsSdk sdk(Config{});
  engine::analytics::App& app = sdk.DefaultApp();
  EXPECT_EQ(&sdk.DefaultApp(), &app);
  EXPECT_EQ(app.Name(), "default");
}

TEST(AnalyticsConfig, TheDependencyStatusComesFromTheSettings) {
  for (DependencyStatus s :
       {DependencyStatus::Available, DependencyStatus::Missing, DependencyStatus::Outdated,
        DependencyStatus::Disabled, DependencyStatus::Error}) {
    engine::Settings settings;
    // A round trip: each name StatusName gives must be read back as the same status.
    settings.Set("analytics.dependencyStatus", std::string(engine::analytics::StatusName(s)));
    EXPECT_EQ(Config::FromSettings(settings, "/d").dependencyStatus, s);
  }
  engine::Settings shipped;
  ASSERT_FALSE(shipped.LoadFile(std::string(TOYSWAP_SOURCE_DIR) + "/content/settings.json"));
  EXPECT_EQ(Config::FromSettings(shipped, "/d").dependencyStatus, DependencyStatus::Available);
}

// The crash handler runs in a child process that dies of the signal; the parent reads
// what it left.
TEST(CrashCollection, AFatalSignalLeavesOneLineAndStillKillsTheProcess) {
  // Forked, not re-run: the child must write into this test's scratch folder.
  GTEST_FLAG_SET(death_test_style, "fast");
  struct Case {
    int signal;
    const char* line;
  };
  const Case cases[] = {
      {SIGSEGV, "fatal signal 11 (SIGSEGV)\n"},
      {SIGABRT, "fatal signal 6 (SIGABRT)\n"},
      {SIGFPE, "fatal signal 8 (SIGFPE)\n"},
  };
  for (const Case& c : cases) {
    // A fresh folder for each signal, so crash.log can hold only this case's line.
    ScratchDir dir;
    EXPECT_EXIT(
        {
          AnalyticsSdk sdk(InDir(dir.Path()));
          sdk.SetCrashCollectionEnabled(true);
          ::raise(c.signal);
        },
        testing::KilledBySignal(c.signal), "");
    EXPECT_EQ(ReadAll(dir.Path() / "crash.log"), c.line);
  }
}

// A log planted as a link to another file (in a data folder shared by mistake, say) is
// never written through: the file it points at is left as it was.
TEST(AnalyticsEvents, LogsThatAreLinksAreNotWrittenThrough) {
  // Google Test restores its flags after each test, so the style is set again here.
  GTEST_FLAG_SET(death_test_style, "fast");
  ScratchDir dir;
  const fs::path target = dir.Path() / "someone-elses";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // SDK runs.
  std::ofstream(target) << "theirs\n";
  fs::create_symlink(target, dir.Path() / "analytics.jsonl");
  fs::create_symlink(target, dir.Path() / "crash.log");
  {
    engine::Log::SetStderrEnabled(false);
    AnalyticsSdk sdk(InDir(dir.Path()));
    sdk.SetAnalyticsCollectionEnabled(true);
    engine::Log::SetStderrEnabled(true);
  }
  EXPECT_EXIT(
      {
        AnalyticsSdk sdk(InDir(dir.Path()));
        sdk.SetCrashCollectionEnabled(true);
        ::raise(SIGSEGV);
      },
      testing::KilledBySignal(SIGSEGV), "");
  // Both links lead to this file, so one read covers the event log and the crash log.
  EXPECT_EQ(ReadAll(target), "theirs\n");
}

void MarkerHandler(int) {}

TEST(CrashCollection, SwitchingItOffPutsBackTheHandlersThatWereThere) {
  ScratchDir dir;
  struct sigaction mine {};
  mine.sa_handler = MarkerHandler;
  sigemptyset(&mine.sa_mask);
  struct sigaction before {};
  ASSERT_EQ(::sigaction(SIGFPE, &mine, &before), 0);
  {
    // Signal handlers belong to the whole process, so the two objects share them: switching a off
    // must leave them in place for b, and only when b goes too does MarkerHandler return.
    AnalyticsSdk a(InDir(dir.Path()));
    AnalyticsSdk b(InDir(dir.Path()));
    a.SetCrashCollectionEnabled(true);
    b.SetCrashCollectionEnabled(true);
    struct sigaction now {};
    ::sigaction(SIGFPE, nullptr, &now);
    EXPECT_NE(now.sa_handler, &MarkerHandler);
    a.SetCrashCollectionEnabled(false);
    ::sigaction(SIGFPE, nullptr, &now);
    EXPECT_NE(now.sa_handler, &MarkerHandler);  // b still collects
  }                                             // b's destructor switches it off
  // The next call does two jobs: it reads the handler now in place and puts back the one from
  // before the test.
  struct sigaction after {};
  ::sigaction(SIGFPE, &before, &after);
  EXPECT_EQ(after.sa_handler, &MarkerHandler);
  EXPECT_FALSE(fs::exists(dir.Path() / "crash.log"));
}

}  // namespace

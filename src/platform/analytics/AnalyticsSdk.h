#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Scene;
class Settings;
class WorkerThread;
}  // namespace engine

// The stand-in for an analytics and crash-reporting SDK: no such SDK exists on this
// machine, so this one is written from what the game expects of it. It keeps everything on
// this machine (the marker in the data folder, the logs in Config::logDir) and sends
// nothing anywhere:
//   analytics.jsonl      the automatic events, one JSON object a line: first_open (once
//                        per installation) and session_start (once per run), written when
//                        analytics collection is switched on;
//   analytics.installed  the marker that first_open has been written;
//   crash.log            one line per fatal signal, while crash collection is on.
namespace engine::analytics {

// The outcome of the dependency check. Anything but Available means the SDK cannot run.
enum class DependencyStatus { Available, Missing, Outdated, Disabled, Error };
// "available", "missing", "outdated", "disabled", "error": the names the settings use.
std::string_view StatusName(DependencyStatus status);

struct Config {
  // What the dependency check answers ("analytics.dependencyStatus").
  DependencyStatus dependencyStatus = DependencyStatus::Available;
  // Where the SDK writes. Empty (a run with no data folder, such as a test with its own
  // store): the switches work but nothing is written and no crash handler is installed.
  std::filesystem::path dataDir;
  // Where the two logs (analytics.jsonl, crash.log) go: the desktop's state folder, kept
  // out of the data folder's backups. Empty: the data folder.
  std::filesystem::path logDir = {};

  static Config FromSettings(const Settings& settings, std::filesystem::path dataDir,
                             std::filesystem::path logDir = {});
};

// The SDK's default application instance.
class App {
 public:
  explicit App(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

// A scene facility: the program places it (scene.Emplace<AnalyticsSdk>(config)) and the
// game finds it. The dependency check completes on the SDK's worker thread, and its
// continuation may go on to use the SDK from there: every operation below is safe from
// any thread. The destructor joins the worker and takes the crash handler away.
class AnalyticsSdk {
 public:
  using CheckDone = std::function<void(DependencyStatus)>;

  explicit AnalyticsSdk(Config config);
  // From the scene's Settings (when there is one), with no data folder.
  explicit AnalyticsSdk(Scene& scene);
  ~AnalyticsSdk();
  AnalyticsSdk(const AnalyticsSdk&) = delete;
  AnalyticsSdk& operator=(const AnalyticsSdk&) = delete;

  // Checks (and would repair) what the SDK needs, on the worker; `onComplete` runs there.
  void CheckAndFixDependenciesAsync(CheckDone onComplete);
  // Made on first use; the same instance after that.
  App& DefaultApp();
  void SetAnalyticsCollectionEnabled(bool enabled);
  // On: a fatal signal writes one line to crash.log, then the process dies of it as it
  // would have. Off: the handlers that were there before come back.
  void SetCrashCollectionEnabled(bool enabled);
  bool IsAnalyticsCollectionEnabled() const;
  bool IsCrashCollectionEnabled() const;

  // Blocks until the dependency checks asked for so far have completed.
  void WaitForPendingWork();

  std::filesystem::path EventLogPath() const;
  std::filesystem::path CrashLogPath() const;

 private:
  void AppendEvent(std::string_view name);
  void WarnOnce(const std::string& line);

  const Config config_;
  mutable std::mutex mutex_;
  std::optional<App> app_;
  bool analyticsOn_ = false;
  bool crashOn_ = false;
  bool sessionLogged_ = false;
  bool warned_ = false;
  std::unique_ptr<WorkerThread> worker_;
};

}  // namespace engine::analytics

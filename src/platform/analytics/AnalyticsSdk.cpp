/*
 * Answers the dependency check on a worker thread and appends JSON event lines to a local log,
 * with a marker file deciding whether the first-run event is due. A check's continuation may call
 * back in from the worker, so the switches, the default app and their flags share one mutex, while
 * the const config is read without it. The private event and warning helpers take no lock
 * themselves and rely on the caller holding it. With no data folder the analytics switch still
 * flips, but crash collection stays off.
 */
#include "platform/analytics/AnalyticsSdk.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/analytics/CrashHandler.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/system/Settings.h"
#include "platform/system/WorkerThread.h"

namespace engine::analytics {
namespace {

constexpr const char* kEventLog = "analytics.jsonl";
constexpr const char* kInstalledMarker = "analytics.installed";
constexpr const char* kCrashLog = "crash.log";

constexpr DependencyStatus kStatuses[] = {DependencyStatus::Available, DependencyStatus::Missing,
                                          DependencyStatus::Outdated, DependencyStatus::Disabled,
                                          DependencyStatus::Error};

// Appends one whole line; false with errno set when it could not.
bool AppendLine(const std::filesystem::path& path, const std::string& line) {
  // O_APPEND makes each write land at the current end of the file, so two runs sharing the log do
  // not overwrite each other. O_NOFOLLOW makes the open fail when the file itself is a symbolic
  // link.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  const ssize_t written = ::write(fd, line.data(), line.size());
  // close may change errno, so the value left by write is kept for the caller's warning.
  const int error = errno;
  ::close(fd);
  errno = error;
  return written == static_cast<ssize_t>(line.size());
}

}  // namespace

std::string_view StatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "available";
    case DependencyStatus::Missing:
      return "missing";
    case DependencyStatus::Outdated:
      return "outdated";
    case DependencyStatus::Disabled:
      return "disabled";
    case DependencyStatus::Error:
      return "error";
  }
  return "error";
}

Config Config::FromSettings(const Settings& settings, std::filesystem::path dataDir,
                            std::filesystem::path logDir) {
  Config c;
  c.dataDir = std::move(dataDir);
  c.logDir = std::move(logDir);
  const std::string name = settings.GetString("analytics.dependencyStatus", "available");
  // The match is exact: "outdated" selects Outdated, while "Outdated" or an unknown name matches
  // nothing and leaves the default, Available.
  for (DependencyStatus s : kStatuses) {
    if (StatusName(s) == name) c.dependencyStatus = s;
  }
  return c;
}

AnalyticsSdk::AnalyticsSdk(Config config)
    : config_(std::move(config)), worker_(std::make_unique<WorkerThread>("analytics")) {}

AnalyticsSdk::AnalyticsSdk(Scene& scene)
    : AnalyticsSdk(scene.Find<Settings>() ? Config::FromSettings(*scene.Find<Settings>(), {})
                                          : Config{}) {}

AnalyticsSdk::~AnalyticsSdk() {
  // A continuation still running on the worker may use this SDK: it finishes first.
  worker_->Stop();
  // Comes after the worker has stopped, since a continuation could otherwise switch collection
  // back on once the handler was removed.
  SetCrashCollectionEnabled(false);
}

void AnalyticsSdk::CheckAndFixDependenciesAsync(CheckDone onComplete) {
  const DependencyStatus status = config_.dependencyStatus;
  // The status is captured by value, so the task itself reads nothing from this object.
  worker_->Post([status, onComplete = std::move(onComplete)] {
    if (onComplete) onComplete(status);
  });
}

void AnalyticsSdk::WaitForPendingWork() {
  worker_->WaitIdle();
}

App& AnalyticsSdk::DefaultApp() {
  std::lock_guard lock(mutex_);
  // Never reset once made, so the returned reference stays valid after the lock is released, for
  // as long as the SDK lives.
  if (!app_) app_.emplace("default");
  return *app_;
}

void AnalyticsSdk::SetAnalyticsCollectionEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  analyticsOn_ = enabled;
  if (!enabled || sessionLogged_) return;
  // Never cleared, so switching collection off and on again writes no second session_start.
  sessionLogged_ = true;
  if (config_.dataDir.empty()) return;
  // The marker is made before the event is written, with O_EXCL, so that two runs at
  // once still write first_open only once.
  const std::filesystem::path marker = config_.dataDir / kInstalledMarker;
  const int fd = ::open(marker.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  // Only the run that created the marker gets a descriptor. EEXIST means an earlier run did, which
  // is normal and stays silent; after any other error session_start is still attempted.
  if (fd >= 0) {
    ::close(fd);
    AppendEvent("first_open");
  } else if (errno != EEXIST) {
    WarnOnce("analytics: cannot write " + marker.string() + " (" +
             std::generic_category().message(errno) + ")");
  }
  AppendEvent("session_start");
}

void AnalyticsSdk::SetCrashCollectionEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  // Repeating the current state does nothing, which keeps installs and removals paired: two calls
  // with true add one user to the handler's count, and one call with false takes it away.
  if (enabled == crashOn_) return;
  if (!enabled) {
    detail::RemoveCrashHandler();
    crashOn_ = false;
    return;
  }
  if (config_.dataDir.empty()) return;
  if (!detail::InstallCrashHandler(CrashLogPath().string())) {
    WarnOnce("analytics: the crash log's path is too long; crashes are not kept");
    return;
  }
  crashOn_ = true;
}

bool AnalyticsSdk::IsAnalyticsCollectionEnabled() const {
  std::lock_guard lock(mutex_);
  return analyticsOn_;
}

bool AnalyticsSdk::IsCrashCollectionEnabled() const {
  std::lock_guard lock(mutex_);
  return crashOn_;
}

std::filesystem::path AnalyticsSdk::EventLogPath() const {
  if (config_.dataDir.empty()) return {};
  return (config_.logDir.empty() ? config_.dataDir : config_.logDir) / kEventLog;
}

std::filesystem::path AnalyticsSdk::CrashLogPath() const {
  if (config_.dataDir.empty()) return {};
  return (config_.logDir.empty() ? config_.dataDir : config_.logDir) / kCrashLog;
}

void AnalyticsSdk::AppendEvent(std::string_view name) {
  // The names are our own constants, so the line needs no escaping.
  const std::string line = "{\"event\":\"" + std::string(name) + "\",\"app\":\"default\"}\n";
  if (!AppendLine(EventLogPath(), line)) {
    WarnOnce("analytics: cannot write " + EventLogPath().string() + " (" +
             std::generic_category().message(errno) + ")");
  }
}

// One flag covers the marker, the event log and the crash path, so after the first failure later
// ones are silent. Called with mutex_ held.
void AnalyticsSdk::WarnOnce(const std::string& line) {
  if (warned_) return;
  warned_ = true;
  Log::Warning(line);
}

}  // namespace engine::analytics

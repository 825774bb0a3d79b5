#include "platform/analytics/CrashHandler.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>

namespace engine::analytics::detail {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr const char* kSignalNames[] = {"SIGSEGV", "SIGBUS", "SIGFPE", "SIGILL", "SIGABRT"};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);

// Everything the handler reads is prepared here beforehand: it may only use open, write,
// close, sigaction and raise. The path sits in one of two buffers; an install fills the
// one not in use and then flips the index, so a signal never sees a half-written path.
char gPaths[2][PATH_MAX];
std::atomic<int> gActivePath{-1};
static_assert(std::atomic<int>::is_always_lock_free);

std::mutex gInstallMutex;  // installs and removals; never taken by the handler
int gUsers = 0;            // the SDKs that have crash collection on
struct sigaction gPrevious[kSignalCount];

void Append(char* line, std::size_t& length, std::size_t capacity, const char* text) {
  while (*text && length + 1 < capacity)
    line[length++] = *text++;
}

void OnFatalSignal(int signal) {
  const int saved = errno;
  char line[64];
  std::size_t length = 0;
  Append(line, length, sizeof line, "fatal signal ");
  char digits[12];
  int n = 0;
  for (unsigned value = static_cast<unsigned>(signal); n == 0 || value != 0; value /= 10)
    digits[n++] = static_cast<char>('0' + value % 10);
  while (n > 0 && length + 1 < sizeof line)
    line[length++] = digits[--n];
  for (int i = 0; i < kSignalCount; ++i) {
    if (kSignals[i] == signal) {
      Append(line, length, sizeof line, " (");
      Append(line, length, sizeof line, kSignalNames[i]);
      Append(line, length, sizeof line, ")");
    }
  }
  line[length++] = '\n';

  const int active = gActivePath.load(std::memory_order_acquire);
  if (active >= 0) {
    const int fd =
        ::open(gPaths[active], O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      const ssize_t written = ::write(fd, line, length);
      (void)written;  // nothing more can be done about a short write while dying
      ::close(fd);
    }
  }
  // Die of the signal as the process would have without us (SA_RESETHAND put the default
  // action back; SA_NODEFER lets it be delivered at once).
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  errno = saved;
  ::raise(signal);
}

}  // namespace

bool InstallCrashHandler(const std::string& logPath) {
  if (logPath.empty() || logPath.size() >= PATH_MAX) return false;
  std::lock_guard lock(gInstallMutex);
  const int next = gActivePath.load(std::memory_order_relaxed) == 0 ? 1 : 0;
  std::memcpy(gPaths[next], logPath.c_str(), logPath.size() + 1);
  gActivePath.store(next, std::memory_order_release);
  if (gUsers++ > 0) return true;

  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int i = 0; i < kSignalCount; ++i)
    ::sigaction(kSignals[i], &action, &gPrevious[i]);
  return true;
}

void RemoveCrashHandler() {
  std::lock_guard lock(gInstallMutex);
  if (gUsers == 0 || --gUsers > 0) return;
  for (int i = 0; i < kSignalCount; ++i)
    ::sigaction(kSignals[i], &gPrevious[i], nullptr);
  gActivePath.store(-1, std::memory_order_release);
}

}  // namespace engine::analytics::detail

// A store killed at any instant keeps every flush it finished and no part of the one it
// was in: a child process flushes numbered states in a loop and is killed with SIGKILL at
// random moments; after each kill the parent opens the file and checks it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "StoreTestSupport.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/store/SqliteStore.h"

namespace engine {
namespace {

// State n of the child: a counter, a profile-sized text that depends on n (its length too,
// so pages split and merge), a float, and a key that exists only in odd states.
std::string Blob(int n) {
  std::string text(2048 + static_cast<std::size_t>(n % 97), '\0');
  std::uint32_t x = 2654435761u * static_cast<std::uint32_t>(n) + 1u;
  for (char& c : text) {
    x = x * 1664525u + 1013904223u;
    c = static_cast<char>('0' + (x >> 24) % 75);
  }
  return text;
}

float Fraction(int n) {
  return static_cast<float>(n) * 0.25f;
}

// The child's whole life: it never returns into the test framework.
[[noreturn]] void FlushForever(const std::string& path, int reportFd) {
  Log::SetStderrEnabled(false);
  std::string error;
  auto store = SqliteStore::Open(path, &error);
  if (!store) _exit(3);
  int n = store->GetInt("counter");
  for (int i = 0; i < 100000; ++i) {
    ++n;
    store->SetInt("counter", n);
    store->SetString("blob", Blob(n));
    store->SetFloat("fraction", Fraction(n));
    if (n % 2 == 1) {
      store->SetInt("odd", n);
    } else {
      store->DeleteKey("odd");
    }
    if (!store->Flush()) _exit(4);
    const std::int64_t done = n;
    if (write(reportFd, &done, sizeof done) != sizeof done) _exit(5);
  }
  _exit(0);
}

// Reads one report; false at the end of the pipe.
bool ReadReport(int fd, std::int64_t& value) {
  std::size_t got = 0;
  auto* bytes = reinterpret_cast<char*>(&value);
  while (got < sizeof value) {
    const ssize_t n = read(fd, bytes + got, sizeof value - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

int Rounds() {
  const char* text = std::getenv("TOYSWAP_STORE_KILL_ROUNDS");
  const int n = text ? std::atoi(text) : 0;
  return n > 0 ? n : 120;
}

TEST(SqliteStoreKill, EveryKillLeavesExactlyOneWholeFlushedState) {
  store_test::TempDir dir;
  const std::string path = dir.File("store.sqlite3");
  Random random(20240611);
  std::int64_t lastReported = 0;  // the newest state a child said it had flushed
  int landedAfterReport = 0;      // kills that found a flush done but not yet reported

  const int rounds = Rounds();
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // How far the child gets: some kills land while it opens the file, most inside a
    // flush (after a few reported ones and a random spin of the parent).
    const int reportsFirst = random.Range(0, 10);
    const int spin = random.Range(0, 300000);

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      FlushForever(path, fds[1]);
    }
    close(fds[1]);

    std::int64_t report = 0;
    for (int i = 0; i < reportsFirst && ReadReport(fds[0], report); ++i)
      lastReported = std::max(lastReported, report);
    volatile int spun = 0;
    for (int i = 0; i < spin; ++i)
      spun = i;
    (void)spun;
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    while (ReadReport(fds[0], report))
      lastReported = std::max(lastReported, report);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child stopped by itself, status " << status;

    std::string error;
    auto store = SqliteStore::Open(path, &error);
    ASSERT_TRUE(store) << error;
    const int n = store->GetInt("counter");
    ASSERT_GE(n, lastReported) << "a reported flush was lost";
    ASSERT_LE(n, lastReported + 1) << "a state that was never flushed";
    if (n == lastReported + 1) ++landedAfterReport;
    if (n == 0) {
      ASSERT_TRUE(store->Keys().empty());
    } else {
      ASSERT_TRUE(store->GetString("blob") == Blob(n)) << "the text is from another state";
      ASSERT_EQ(store->GetFloat("fraction"), Fraction(n));
      ASSERT_EQ(store->HasKey("odd"), n % 2 == 1);
      if (n % 2 == 1) {
        ASSERT_EQ(store->GetInt("odd"), n);
      }
      ASSERT_EQ(store->Keys().size(), n % 2 == 1 ? 4u : 3u);
    }
    lastReported = n;
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos);
  // The rounds did reach deep into the loop, not only into the open.
  EXPECT_GT(lastReported, rounds);
  RecordProperty("states", static_cast<int>(lastReported));
  RecordProperty("killsAfterUnreportedFlush", landedAfterReport);
}

}  // namespace
}  // namespace engine

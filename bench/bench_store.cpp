// What one save of the player's profile costs on disk: a flush of the SQLite store with one
// changed text of 2 KiB (the size of a stored profile), written with synchronous=FULL,
// against the same bytes written the classic way (a temporary file, fsync, rename over the
// old one, fsync of the folder). Both run in a fresh folder under $TOYSWAP_BENCH_DIR (by
// default /tmp); the time is wall time, since the cost is waiting for the disk.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/SqliteStore.h"
#include "support/TempDir.h"

namespace {

constexpr std::size_t kProfileBytes = 2048;

// Two profiles that differ, so every write is a real change.
std::string Profile(char seed) {
  std::string text(kProfileBytes, seed);
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char>('A' + (static_cast<std::size_t>(seed) * 7 + i * 13) % 58);
  return text;
}

void BM_SqliteFlushOfOneProfile(benchmark::State& state) {
  bench::TempDir dir;
  if (dir.Path().empty()) {
    state.SkipWithError("cannot make a folder for the store");
    return;
  }
  std::string error;
  engine::Log::SetStderrEnabled(false);
  auto store = engine::SqliteStore::Open(dir.Path() + "/store.sqlite3", &error);
  engine::Log::SetStderrEnabled(true);
  if (!store) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The other keys a player's store holds.
  store->SetFloat("Music", 0.1f);
  store->SetFloat("Effects", 1.0f);
  store->SetInt("userAgreedGDPR", 1);
  store->SetInt("tutorial", 1);
  const std::string profiles[] = {Profile('a'), Profile('b')};
  store->SetString("PlayerProfile", profiles[0]);
  store->Flush();
  std::size_t i = 0;
  for (auto _ : state) {
    store->SetString("PlayerProfile", profiles[++i % 2]);
    if (!store->Flush()) {
      state.SkipWithError("flush failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kProfileBytes));
}
BENCHMARK(BM_SqliteFlushOfOneProfile)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_TempFsyncRenameOfOneProfile(benchmark::State& state) {
  bench::TempDir dir;
  if (dir.Path().empty()) {
    state.SkipWithError("cannot make a folder for the store");
    return;
  }
  const std::string path = dir.Path() + "/profile";
  const std::string temp = path + ".tmp";
  const int folder = open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const std::string profiles[] = {Profile('a'), Profile('b')};
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string& bytes = profiles[++i % 2];
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool ok = fd >= 0 &&
                    write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                    fsync(fd) == 0;
    if (fd >= 0) close(fd);
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0 || fsync(folder) != 0) {
      state.SkipWithError("write failed");
      break;
    }
  }
  close(folder);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kProfileBytes));
}
BENCHMARK(BM_TempFsyncRenameOfOneProfile)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

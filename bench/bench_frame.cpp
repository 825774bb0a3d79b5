// The cost of one frame of the whole game's update (input, components, routines, tweens,
// destruction; nothing drawn), frame by frame over 10 s of busy play, and the heap
// allocations of idle frames.
//
//   BM_TradeFrame/10,40,160   the trade screen with that many toys on each side, played in
//                   3 s rounds: the player touches Accept (both hands press, the piles
//                   swap, the win panel opens and every bot toy is credited), the shelf
//                   refills twice a round, the slider moves every 0.3 s, and a new bot toy
//                   flies in; `win_wall_us` is the worst wall time of a frame in which the
//                   win panel opened
//   BM_PopFrame     the pop screen: the finger slides across the board row after row,
//                   popping bubbles; each cleared board turns over and fills again
//   BM_IdleFrame/0..2   the main menu, the trade screen and the pop screen, shown and left
//                   idle (the buttons' idle loops running) with a mouse resting over the
//                   middle of the screen: the frame's cost and heap allocations per frame
//
//   taskset -c 3 build/<dir>/bench/bench_frame
//
// Every frame is timed on its own: `median_us` and `worst_us` are the median and the worst
// of the 600 frames of a repetition in thread CPU time, which time spent waiting for the
// core (another process on it) does not inflate; `wall_median_us` and `wall_worst_us` are
// the same in wall time. The game opens its own store in a fresh data folder under
// $TOYSWAP_BENCH_DIR (default /tmp), as the program does: the SQLite file there, written on
// the store's own thread, so a frame that saves pays what a player's does (handing the
// changes over; the write and its wait for the disk are the writer's), and the wall-time
// figures show whatever the frame still waits for.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/trade/TradeTableManager.h"
#include "platform/scene/GameObject.h"
#include "platform/store/SqliteStore.h"
#include "support/CountingNew.h"
#include "support/Game.h"
#include "support/TempDir.h"
#include "support/TradeRounds.h"

namespace {

constexpr int kRunFrames = 600;  // 10 s at 60 frames a second

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The game on its own store in a fresh data folder, the consent given, as a returning
// player has it: the SQLite file there, written on the store's thread as the program writes
// it, so a frame pays what handing its saves over costs the player.
struct StoredGame {
  bench::TempDir dir;
  std::unique_ptr<bench::Game> game;

  StoredGame() {
    std::string why;
    {
      auto store = engine::SqliteStore::Open(dir.Path() + "/store.sqlite3", &why);
      if (!store) {
        std::fprintf(stderr, "bench: no store in %s: %s\n", dir.Path().c_str(), why.c_str());
        std::exit(2);
      }
      store->SetInt("userAgreedGDPR", 1);
      store->SetInt("tutorial", 1);
      store->Flush();
    }
    bench::GameOptions options;
    options.dataDir = dir.Path();
    game = std::make_unique<bench::Game>(std::move(options));
  }
};

// Times frames one by one; `before(frame)` plays the script's part for that frame first,
// untimed unless it is part of the game's own frame.
struct FrameRun {
  bench::FrameTimes cpu, wall;
  long long allocations = 0;
  // Optional: a frame after which `marks` turns true is also kept apart (the win's).
  std::function<bool()> marks;
  double markedWall = 0.0, markedCpu = 0.0;
  double unmarkedWorstCpu = 0.0, unmarkedWorstWall = 0.0;
  int markedFrames = 0;

  template <class Script>
  void Play(bench::Game& game, int frames, Script&& before) {
    cpu.Reserve(static_cast<std::size_t>(frames));
    wall.Reserve(static_cast<std::size_t>(frames));
    bool wasMarked = marks && marks();
    for (int f = 0; f < frames; ++f) {
      before(f);
      if (marks) wasMarked = marks();
      const long long allocs = bench::Allocations();
      const auto start = bench::Clock::now();
      const double cpuStart = ThreadCpuSeconds();
      bench::WatchAllocations(true);
      game.Step();
      bench::WatchAllocations(false);
      const double frameCpu = ThreadCpuSeconds() - cpuStart;
      const double frameWall = bench::SecondsSince(start);
      cpu.Add(frameCpu);
      wall.Add(frameWall);
      allocations += bench::Allocations() - allocs;
      if (marks && !wasMarked && marks()) {
        markedWall = std::max(markedWall, frameWall);
        markedCpu = std::max(markedCpu, frameCpu);
        ++markedFrames;
      } else {
        unmarkedWorstCpu = std::max(unmarkedWorstCpu, frameCpu);
        unmarkedWorstWall = std::max(unmarkedWorstWall, frameWall);
      }
    }
  }

  void Report(benchmark::State& state) const {
    state.SetIterationTime(wall.Total());
    state.counters["median_us"] = cpu.Median() * 1e6;
    state.counters["p99_us"] = cpu.Quantile(0.99) * 1e6;
    state.counters["worst_us"] = cpu.Worst() * 1e6;
    state.counters["worst_frame"] = static_cast<double>(cpu.WorstAt());
    state.counters["wall_median_us"] = wall.Median() * 1e6;
    state.counters["wall_worst_us"] = wall.Worst() * 1e6;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(cpu.Count());
    if (marks) {
      state.counters["win_wall_us"] = markedWall * 1e6;
      state.counters["win_cpu_us"] = markedCpu * 1e6;
      state.counters["wins"] = markedFrames;
      // The worst of the other frames, which no save is in.
      state.counters["worst_other_us"] = unmarkedWorstCpu * 1e6;
      state.counters["wall_worst_other_us"] = unmarkedWorstWall * 1e6;
    }
  }
};

// --- The trade screen ----------------------------------------------------------------------

void BM_TradeFrame(benchmark::State& state) {
  bench::QuietLog quiet;
  StoredGame stored;
  bench::Game& game = *stored.game;
  game.Frames(2);
  bench::TradeRounds rounds(game, static_cast<int>(state.range(0)));
  std::string why;
  if (!rounds.Setup(&why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  // One round untimed, so that the first win panel and the first refills are behind us.
  FrameRun warm;
  warm.Play(game, 180, [&](int f) { rounds.Before(f); });
  int swaps = 0, hands = 0;
  for (auto _ : state) {
    FrameRun run;
    run.marks = [&] { return rounds.WinShown(); };
    run.Play(game, kRunFrames, [&](int f) {
      rounds.Before(f);
      const int t = f % 180 - bench::TradeRounds::kAcceptAt;
      if (t == 100 && rounds.Table()->IsTradePlaying()) ++swaps;
      if (t == 40 && rounds.Table()->IsUserHandPlaying() && rounds.Table()->IsBotHandPlaying())
        ++hands;
    });
    run.Report(state);
  }
  state.counters["bot_toys"] = rounds.BotToys();
  state.counters["user_toys"] = rounds.UserToys();
  // Checks that the script plays what it says: both hands and the swap in every round.
  state.counters["rounds_with_hands"] =
      benchmark::Counter(hands, benchmark::Counter::kAvgIterations);
  state.counters["rounds_with_swap"] =
      benchmark::Counter(swaps, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TradeFrame)
    ->Arg(10)
    ->Arg(40)
    ->Arg(160)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// --- The pop screen ------------------------------------------------------------------------

void BM_PopFrame(benchmark::State& state) {
  bench::QuietLog quiet;
  StoredGame stored;
  bench::Game& game = *stored.game;
  game.Frames(2);
  game.Tap("PopModeButton");
  game.Wait(2.0);
  if (!game.IsActive("PopCanvas")) {
    state.SkipWithError("no pop screen");
    return;
  }
  // Strokes across the board's rows of bubbles, top to bottom, 0.4 s each, and again.
  int stroke = 0;
  const auto script = [&](int) {
    if (!game.Pointer().Idle()) return;
    const float y = 1680.0f - 100.0f * static_cast<float>(stroke++ % 7);
    game.Pointer().Drag({140.0f, y}, {940.0f, y}, 0.4f);
  };
  FrameRun warm;
  warm.Play(game, 180, script);
  for (auto _ : state) {
    FrameRun run;
    run.Play(game, kRunFrames, script);
    run.Report(state);
  }
  state.counters["strokes"] = benchmark::Counter(stroke, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PopFrame)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// --- Idle screens --------------------------------------------------------------------------

void BM_IdleFrame(benchmark::State& state) {
  bench::QuietLog quiet;
  StoredGame stored;
  bench::Game& game = *stored.game;
  game.Frames(2);
  const char* const screens[] = {"MainMenuCanvas", "GameCanvas", "PopCanvas"};
  const int screen = static_cast<int>(state.range(0));
  if (screen == 1) game.Tap("TradeModeButton");
  if (screen == 2) game.Tap("PopModeButton");
  // Long enough for the fade, the shelf's filling and every opening animation.
  game.Wait(4.0);
  if (!game.IsActive(screens[screen])) {
    state.SkipWithError("the screen did not open");
    return;
  }
  // A mouse comes to rest over the middle of the screen (a window's pointer that hovers
  // without pressing): every frame asks what is under it.
  game.Pointer().Move({540.0f, 960.0f});
  game.Frames(30);
  for (auto _ : state) {
    FrameRun run;
    run.Play(game, kRunFrames, [](int) {});
    run.Report(state);
  }
  state.SetLabel(screens[screen]);
}
BENCHMARK(BM_IdleFrame)
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

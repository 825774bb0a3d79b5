// The cost of a frame of the whole game's update (input, components, routines, tweens,
// destruction; nothing drawn) as the player waits for it, over many whole games, and the
// heap allocations of idle frames.
//
//   BM_TradeFrame/10,40,160   the trade screen with that many toys on each side, played as
//                   100 whole trade games of 3 s each (a repetition): the game is reset and
//                   both piles are laid, the player touches Accept (both hands press, the
//                   piles swap, the win panel opens and every bot toy is credited), the
//                   shelf refills twice a game, the slider moves every 0.3 s, and a new bot
//                   toy flies in; `win_wall_us` is the worst wall time of a frame in which
//                   the win panel opened
//   BM_PopFrame     the pop screen: the finger slides across the board row after row,
//                   popping bubbles; each cleared board turns over and fills again
//   BM_IdleFrame/0..2   the main menu, the trade screen and the pop screen, shown and left
//                   idle (the buttons' idle loops running) with a mouse resting over the
//                   middle of the screen: the frame's cost and heap allocations per frame
//
//   taskset -c 3 build/<dir>/bench/bench_frame
//
// What is timed is the whole of each frame: the script's part (the reset, laying the piles,
// the taps) and the scene's step, in wall time (`p50_us`, `p99_us`, `p999_us`, `max_us`
// over every frame of a repetition) and in thread CPU time (`cpu_*`), which time spent
// waiting for the core does not inflate. Headless, the game mixes its sound on its own
// thread in game time, where the window mixes on SDL's audio thread: the mixing is timed on
// its own (`mix_p50_us`, `mix_max_us`) and left out of the frame figures (`with_mix_p999_us`
// keeps it in). The game opens its own store in a fresh data folder under
// $TOYSWAP_BENCH_DIR (default /tmp), as the program does: the SQLite file there, written on
// the store's own thread, so a frame that saves pays what a player's does (handing the
// changes over; the write and its wait for the disk are the writer's), and the wall-time
// figures show whatever the frame still waits for. Allocations are counted on the game's
// thread (`allocs`) and on every thread meanwhile (`allocs_all_threads`).

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/trade/TradeTableManager.h"
#include "platform/audio/AudioBackend.h"
#include "platform/scene/GameObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/SqliteStore.h"
#include "support/CountingNew.h"
#include "support/Game.h"
#include "support/TempDir.h"
#include "support/TradeRounds.h"

namespace {

constexpr int kRunFrames = 600;  // 10 s at 60 frames a second
constexpr int kGames = 100;      // whole trade games a repetition

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The headless sound sink, its mixing timed: how much of each frame's wall time it took.
class TimedRecording final : public engine::AudioBackend {
 public:
  void Start(engine::Mixer& mixer) override { inner_.Start(mixer); }
  void Stop() override { inner_.Stop(); }
  void Step(float dt) override {
    const auto start = bench::Clock::now();
    inner_.Step(dt);
    seconds_ += bench::SecondsSince(start);
  }
  void OnShot(const engine::PlayedShot& shot) override {
    // Not kept: a long run would grow the list of shots without end.
    (void)shot;
  }
  // The mixing's time since the last call.
  double Take() { return std::exchange(seconds_, 0.0); }

 private:
  engine::RecordingAudioBackend inner_;
  double seconds_ = 0.0;
};

// The game on its own store in a fresh data folder, the consent given, as a returning
// player has it: the SQLite file there, written on the store's thread as the program writes
// it, so a frame pays what handing its saves over costs the player.
struct StoredGame {
  bench::TempDir dir;
  std::unique_ptr<bench::Game> game;
  TimedRecording* sound = nullptr;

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
    auto recording = std::make_unique<TimedRecording>();
    sound = recording.get();
    options.audio = std::move(recording);
    game = std::make_unique<bench::Game>(std::move(options));
  }
};

// Times frames one by one, each with the script's part for it (`before(frame)`).
struct FrameRun {
  bench::FrameTimes cpu, wall, mix, wallWithMix;
  long long allocations = 0, allAllocations = 0;
  // Optional: a frame after which `marks` turns true is also kept apart (the win's).
  std::function<bool()> marks;
  bench::FrameTimes markedWall;
  double markedCpu = 0.0;

  template <class Script>
  void Play(StoredGame& stored, int frames, Script&& before) {
    bench::Game& game = *stored.game;
    for (bench::FrameTimes* t : {&cpu, &wall, &mix, &wallWithMix})
      t->Reserve(static_cast<std::size_t>(frames));
    bool wasMarked = marks && marks();
    stored.sound->Take();
    for (int f = 0; f < frames; ++f) {
      const long long allocs = bench::ThreadAllocations();
      const long long allAllocs = bench::Allocations();
      const auto start = bench::Clock::now();
      const double cpuStart = ThreadCpuSeconds();
      bench::WatchAllocations(true);
      before(f);
      game.Step();
      bench::WatchAllocations(false);
      const double frameCpu = ThreadCpuSeconds() - cpuStart;
      const double frameWall = bench::SecondsSince(start);
      const double mixing = stored.sound->Take();
      cpu.Add(frameCpu - mixing);  // the mixing runs on this thread, never waiting
      wall.Add(frameWall - mixing);
      mix.Add(mixing);
      wallWithMix.Add(frameWall);
      allocations += bench::ThreadAllocations() - allocs;
      allAllocations += bench::Allocations() - allAllocs;
      const bool marked = marks && marks();
      if (marks && !wasMarked && marked) {
        markedWall.Add(frameWall - mixing);
        markedCpu = std::max(markedCpu, frameCpu - mixing);
      }
      wasMarked = marked;
    }
  }

  void Report(benchmark::State& state) const {
    state.SetIterationTime(wallWithMix.Total());
    state.counters["frames"] = static_cast<double>(wall.Count());
    state.counters["p50_us"] = wall.Median() * 1e6;
    state.counters["p99_us"] = wall.Quantile(0.99) * 1e6;
    state.counters["p999_us"] = wall.Quantile(0.999) * 1e6;
    state.counters["max_us"] = wall.Worst() * 1e6;
    state.counters["max_frame"] = static_cast<double>(wall.WorstAt());
    state.counters["cpu_p50_us"] = cpu.Median() * 1e6;
    state.counters["cpu_p999_us"] = cpu.Quantile(0.999) * 1e6;
    state.counters["cpu_max_us"] = cpu.Worst() * 1e6;
    state.counters["mix_p50_us"] = mix.Median() * 1e6;
    state.counters["mix_max_us"] = mix.Worst() * 1e6;
    state.counters["with_mix_p999_us"] = wallWithMix.Quantile(0.999) * 1e6;
    // Counts, not rounded rates: one allocation in a run shows as 1.
    state.counters["allocs"] = static_cast<double>(allocations);
    state.counters["allocs_all_threads"] = static_cast<double>(allAllocations);
    if (marks) {
      state.counters["wins"] = static_cast<double>(markedWall.Count());
      state.counters["win_wall_p50_us"] = markedWall.Median() * 1e6;
      state.counters["win_wall_us"] = markedWall.Worst() * 1e6;
      state.counters["win_cpu_us"] = markedCpu * 1e6;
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
  // One game untimed, so that the first win panel and the first refills are behind us.
  FrameRun warm;
  warm.Play(stored, bench::TradeRounds::kGameFrames, [&](int f) { rounds.Before(f); });
  int swaps = 0, hands = 0;
  for (auto _ : state) {
    FrameRun run;
    run.marks = [&] { return rounds.WinShown(); };
    run.Play(stored, kGames * bench::TradeRounds::kGameFrames, [&](int f) {
      rounds.Before(f);
      const int t = f % bench::TradeRounds::kGameFrames - bench::TradeRounds::kAcceptAt;
      if (t == 100 && rounds.Table()->IsTradePlaying()) ++swaps;
      if (t == 40 && rounds.Table()->IsUserHandPlaying() && rounds.Table()->IsBotHandPlaying())
        ++hands;
    });
    run.Report(state);
  }
  state.counters["bot_toys"] = rounds.BotToys();
  state.counters["user_toys"] = rounds.UserToys();
  // Checks that the script plays what it says: both hands and the swap in every game.
  state.counters["games_with_hands"] =
      benchmark::Counter(hands, benchmark::Counter::kAvgIterations);
  state.counters["games_with_swap"] = benchmark::Counter(swaps, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TradeFrame)
    ->Arg(10)
    ->Arg(40)
    ->Arg(160)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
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
  warm.Play(stored, 180, script);
  for (auto _ : state) {
    FrameRun run;
    run.Play(stored, kGames * bench::TradeRounds::kGameFrames, script);  // as many frames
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
  // The saves of the start and of the screen's opening written, as they are long before a
  // player's screen has stood still for ten seconds: on one core the store's low-priority
  // writer would otherwise write them in the frames measured.
  if (auto* store = game.Scene().Find<engine::KeyValueStore>())
    store->WaitUntilWritten(std::chrono::seconds(5));
  for (auto _ : state) {
    FrameRun run;
    run.Play(stored, kRunFrames, [](int) {});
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

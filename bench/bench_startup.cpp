// Start-up: how long a returning player waits from starting the program to the first drawn
// frame of the main menu, headless with the software renderer drawing 1080 x 1920.
//
//   BM_ProcessToMenuFrame    the whole program as a child process (loading its libraries,
//                            the settings, the store and its profile, the catalogue, the
//                            sprites and sounds, building the scene, the first frame), timed
//                            from the spawn to its first output line, which it prints right
//                            after that frame; `exit_ms` also counts its teardown. The data
//                            folder's raster cache holds what the earlier starts kept.
//   BM_ProcessToMenuFrameFirstStart   the same with the raster cache emptied every time
//   BM_MenuFrameInProcess/0..1        the same start inside this process, split into its
//                            parts: booting (sprite files read and checked, the scene
//                            built) and the first frame (rasterising sprites or reading
//                            them back from the cache (/1), rendering texts, drawing).
//                            The first frame makes its pictures side by side where there
//                            are cores for helper threads: `raster_ms` and
//                            `raster_read_ms` sum every thread's time, not the wait. As in
//                            the window, large pictures not in the cache first show from
//                            half-size stand-ins (`stand_ins`); `sharp_ms` is the time from
//                            the start until the frames after it have put the full
//                            pictures in their place (`sharp_frames` frames in all).
//
//   taskset -c 3 build/<dir>/bench/bench_startup
//
// The sounds are synthesised once per process (the bank is shared by every scene); their
// cost is measured on its own before the benchmarks and shown as `sound_synthesis_ms`.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "scene/Sounds.h"
#include "support/Game.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

// A data folder in which the consent has been given, as a returning player has it: the
// first run draws its frames (--render), as a player's window does, so the raster cache
// holds what the menu needs.
class ReturningPlayerFolder {
 public:
  ReturningPlayerFolder() {
    const bench::ChildRun first = bench::RunChild(
        {TOYSWAP_PROGRAM, "--headless", "--render", "--data-dir", dir_.Path(), "--script", "-"},
        "tap AcceptButton\nwait 1\n");
    ok_ = first.ok;
  }
  bool Ok() const { return ok_ && !dir_.Path().empty(); }
  const std::string& Path() const { return dir_.Path(); }

 private:
  bench::TempDir dir_;
  bool ok_ = false;
};

// With `firstStart` the raster cache is emptied before every run, as on the first start
// after installing (or after the art changed); otherwise the runs find what the earlier ones
// kept, as every later start does.
void ProcessToMenuFrame(benchmark::State& state, bool firstStart) {
  ReturningPlayerFolder folder;
  if (!folder.Ok()) {
    state.SkipWithError("the game did not start in a fresh data folder");
    return;
  }
  double exitSeconds = 0.0;
  for (auto _ : state) {
    if (firstStart) {
      std::error_code ec;
      std::filesystem::remove_all(folder.Path() + "/cache", ec);
    }
    const bench::ChildRun run = bench::RunChild(
        {TOYSWAP_PROGRAM, "--headless", "--render", "--data-dir", folder.Path(), "--script", "-"},
        "inspect MainMenuCanvas\n", /*keepInputOpen=*/true);
    if (!run.ok || run.output.find("\"active\":true") == std::string::npos) {
      state.SkipWithError("the main menu was not shown on the first frame");
      return;
    }
    state.SetIterationTime(run.firstLineSeconds);
    exitSeconds += run.exitSeconds;
  }
  state.counters["exit_ms"] =
      benchmark::Counter(exitSeconds * 1e3 / static_cast<double>(state.iterations()));
}

void BM_ProcessToMenuFrame(benchmark::State& state) {
  ProcessToMenuFrame(state, false);
}
BENCHMARK(BM_ProcessToMenuFrame)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_ProcessToMenuFrameFirstStart(benchmark::State& state) {
  ProcessToMenuFrame(state, true);
}
BENCHMARK(BM_ProcessToMenuFrameFirstStart)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(7)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// /0: no raster cache (every picture of the first frame is rasterised); /1: a raster
// cache that an earlier start filled.
void BM_MenuFrameInProcess(benchmark::State& state) {
  bench::QuietLog quiet;
  const bool cached = state.range(0) == 1;
  bench::TempDir cache;
  if (cached) {
    // An earlier start that kept its rasters.
    bench::GameOptions options;
    options.render = true;
    bench::Game earlier(std::move(options));
    if (auto* render = earlier.Scene().Find<engine::RenderSystem>())
      render->GetRenderer()->SetRasterCacheFolder(cache.Path());
    earlier.Step();
  }
  for (auto _ : state) {
    const auto start = bench::Clock::now();
    bench::GameOptions options;
    options.render = true;
    bench::Game game(std::move(options));
    auto* system = game.Scene().Find<engine::RenderSystem>();
    if (cached && system) system->GetRenderer()->SetRasterCacheFolder(cache.Path());
    if (system) system->GetRenderer()->SetStandIns(true);  // as the window has them
    const double boot = bench::SecondsSince(start);
    const auto frameStart = bench::Clock::now();
    game.Step();
    const double frame = bench::SecondsSince(frameStart);
    state.SetIterationTime(boot + frame);
    // The frames after it, until every stand-in has given way to its full picture.
    int frames = 1;
    if (system) {
      while (!system->PreparedProgress().Done() && frames < 600) {
        game.Step();
        ++frames;
      }
    }
    const double sharp = bench::SecondsSince(start);

    if (!game.IsActive("MainMenuCanvas")) {
      state.SkipWithError("the main menu was not shown on the first frame");
      return;
    }
    const auto* render = game.Scene().Find<engine::RenderSystem>();
    const auto* sprites = game.Scene().Find<engine::SpriteLibrary>();
    if (!render || !render->GetRenderer() || !sprites) {
      state.SkipWithError("the game runs without its software renderer");
      return;
    }
    const engine::RenderStats& stats = render->GetRenderer()->Stats();
    state.counters["boot_ms"] = boot * 1e3;
    state.counters["sprite_files"] = static_cast<double>(sprites->FilesRead());
    state.counters["sprite_read_ms"] = sprites->ReadSeconds() * 1e3;
    state.counters["first_frame_ms"] = frame * 1e3;
    state.counters["rasters"] = static_cast<double>(stats.spriteRasters);
    state.counters["raster_ms"] = stats.spriteRasterSeconds * 1e3;
    state.counters["rasters_read"] = static_cast<double>(stats.rastersRead);
    state.counters["raster_read_ms"] = stats.rasterReadSeconds * 1e3;
    state.counters["stand_ins"] = static_cast<double>(stats.standIns);
    state.counters["sharp_ms"] = sharp * 1e3;
    state.counters["sharp_frames"] = frames;
    state.counters["texts"] = static_cast<double>(stats.textRenders);
    state.counters["text_ms"] = stats.textRenderSeconds * 1e3;
  }
}
BENCHMARK(BM_MenuFrameInProcess)
    ->DenseRange(0, 1)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(7)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const auto start = bench::Clock::now();
  benchmark::DoNotOptimize(toyswap::SoundBank());
  char synthesis[32];
  std::snprintf(synthesis, sizeof synthesis, "%.1f", bench::SecondsSince(start) * 1e3);
  benchmark::AddCustomContext("sound_synthesis_ms", synthesis);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

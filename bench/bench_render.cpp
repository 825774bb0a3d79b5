// Drawing: what the software renderer costs for a frame of the game at 1080 x 1920, and what
// rasterising the game's pictures costs.
//
//   BM_DrawFrame/0..2          one frame of the main menu, the trade screen (40 toys on each
//                              side, the shelf full) and the pop screen, drawn again and again
//                              once every picture is made (wall time: the renderer's own)
//   BM_RasteriseEverySprite    every SVG under content/sprites rasterised once at its own
//                              size, as a renderer that made every picture at start would
//
//   taskset -c 3 build/<dir>/bench/bench_render

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/HeadlessRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "support/Game.h"
#include "support/TradeRounds.h"

namespace {

void BM_DrawFrame(benchmark::State& state) {
  bench::QuietLog quiet;
  bench::GameOptions options;
  options.render = true;
  bench::Game game(std::move(options));
  game.Frames(2);
  const int screen = static_cast<int>(state.range(0));
  if (screen == 1) {
    bench::TradeRounds rounds(game);
    std::string why;
    if (!rounds.Setup(&why)) {
      state.SkipWithError(why.c_str());
      return;
    }
    state.counters["table_toys"] = rounds.BotToys() + rounds.UserToys();
  }
  if (screen == 2) game.Tap("PopModeButton");
  game.Wait(3.0);
  auto* render = game.Scene().Find<engine::RenderSystem>();
  if (!render || !render->GetRenderer()) {
    state.SkipWithError("the game runs without its software renderer");
    return;
  }
  const engine::RenderStats& stats = render->GetRenderer()->Stats();
  render->DrawFrame();
  const auto rasters = stats.spriteRasters;
  for (auto _ : state)
    render->DrawFrame();
  state.counters["draw_calls"] = static_cast<double>(stats.drawCalls);
  state.counters["new_rasters"] = static_cast<double>(stats.spriteRasters - rasters);
  static const char* const kScreens[] = {"main menu", "trade screen", "pop screen"};
  state.SetLabel(kScreens[screen]);
}
BENCHMARK(BM_DrawFrame)
    ->DenseRange(0, 2)
    ->UseRealTime()
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_RasteriseEverySprite(benchmark::State& state) {
  bench::QuietLog quiet;
  engine::SpriteLibrary library{std::filesystem::path(TOYSWAP_SOURCE_CONTENT_DIR)};
  std::vector<engine::SpriteHandle> sprites;
  double pixels = 0.0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(library.SpritesFolder())) {
    if (entry.path().extension() != ".svg") continue;
    const auto relative = std::filesystem::relative(entry.path(), library.SpritesFolder());
    if (engine::SpriteHandle s = library.Load(relative.generic_string())) {
      pixels += static_cast<double>(s->Size().x) * static_cast<double>(s->Size().y);
      sprites.push_back(std::move(s));
    }
  }
  for (auto _ : state) {
    // A fresh renderer each time: nothing is cached yet.
    std::string why;
    auto renderer = engine::HeadlessRenderer::Create(1080, 1920, &why);
    if (!renderer) {
      state.SkipWithError(why.c_str());
      return;
    }
    renderer->BeginFrame(engine::Color::White(), engine::Color::Black());
    for (const engine::SpriteHandle& s : sprites)
      renderer->Draw(s.get(), engine::DrawQuad{{540.0f, 960.0f}, s->Size()},
                     engine::Color::White());
    renderer->EndFrame();
    state.SetIterationTime(renderer->Stats().spriteRasterSeconds);
  }
  state.counters["sprites"] = static_cast<double>(sprites.size());
  state.counters["megapixels"] = pixels * 1e-6;
}
BENCHMARK(BM_RasteriseEverySprite)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

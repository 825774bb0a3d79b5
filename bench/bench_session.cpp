// Memory: the peak resident memory of a 10-minute session of play, with the software
// renderer drawing at 1080 x 1920. The session goes round and round: a trade game (toys
// dragged from the shelf onto the table, the bot asked for more, the trade accepted or
// cancelled, the panel's button), a purchase (or the no-coins pop-up), home, the pop game
// (strokes across boards, other tabs and boards), home, the sound switches.
//
//   taskset -c 3 build/<dir>/bench/bench_session
//   TOYSWAP_BENCH_SESSION_SECONDS=60 build/<dir>/bench/bench_session     a shorter session
//
// Every frame is updated; every 4th frame is drawn (15 a second), which keeps the frame
// rate of the run bearable with the software renderer. The renderer keeps a picture for
// 600 drawn frames after its last use, so drawing every 4th frame keeps pictures alive 4
// times longer in game time than at 60 a second: the peak is, if anything, too high.
// `peak_rss_mb` is the kernel's high-water mark for this process (nothing else runs in it).

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/shelf/TradableBtn.h"
#include "platform/render/HeadlessRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/ScreenHitCenter.h"
#include "support/Game.h"

namespace {

// $TOYSWAP_BENCH_SESSION_SECONDS shortens the session for a quick look.
double SessionSeconds() {
  const char* text = std::getenv("TOYSWAP_BENCH_SESSION_SECONDS");
  const double seconds = text ? std::atof(text) : 0.0;
  return seconds > 0.0 ? seconds : 600.0;
}
constexpr int kDrawEvery = 4;

double PeakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
}

double CurrentRssMiB() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// The player: taps what is on the screen, and skips what is not.
class Player {
 public:
  explicit Player(bench::Game& game) : game_(game) {}

  bool Tap(const std::string& target) {
    const auto at = Where(target);
    if (!at) return false;
    game_.TapAt(*at);
    return true;
  }
  bool Drag(const std::string& from, const std::string& to, float seconds) {
    const auto a = Where(from);
    const auto b = Where(to);
    if (!a || !b) return false;
    game_.Pointer().Drag(*a, *b, seconds);
    game_.Settle();
    return true;
  }
  void Stroke(float y) {
    game_.Pointer().Drag({140.0f, y}, {940.0f, y}, 0.4f);
    game_.Settle();
  }

  // The shelf's buttons whose toy the player owns, or does not own.
  std::vector<std::string> ShelfToys(bool owned) const {
    std::vector<std::string> names;
    const engine::GameObject* content = game_.Find("ScorllerContent");
    if (!content || !content->ActiveInHierarchy()) return names;
    for (const engine::GameObject* b : content->Children()) {
      const auto* tb = b->GetComponent<toyswap::TradableBtn>();
      if (tb && tb->CanUse() == owned) names.push_back("ScorllerContent/" + b->Name());
    }
    return names;
  }

 private:
  std::optional<engine::Vec2> Where(const std::string& target) const {
    const engine::GameObject* o = game_.Find(target);
    if (!o || !o->ActiveInHierarchy()) return std::nullopt;
    return engine::ScreenHitCenter(o);
  }

  bench::Game& game_;
};

void TradeGame(bench::Game& game, Player& player, int round) {
  player.Tap("TradeModeButton");
  game.Wait(1.5);
  if (round % 2 == 1) player.Tap(round % 4 == 1 ? "PlushTab" : "SpinnerTab");
  game.Wait(0.8);
  int dropped = 0;
  for (const std::string& toy : player.ShelfToys(true)) {
    if (dropped == 4) break;
    if (player.Drag(toy, "TradeTable", 0.4f)) ++dropped;
    game.Wait(0.7);
  }
  player.Tap("UserAdd");
  game.Wait(3.0);
  player.Tap(round % 3 == 2 ? "UserRefuse" : "UserAccept");
  game.Wait(4.5);
  if (!game.IsActive("WinPanel") && !game.IsActive("LosePanel")) {
    // The bot said no: the player gives up on this one.
    player.Tap("UserRefuse");
    game.Wait(4.5);
  }
  if (game.IsActive("WinPanel")) {
    game.Wait(2.0);  // the plain claim shows after a pause
    player.Tap("ClaimButton");
  } else if (game.IsActive("LosePanel")) {
    player.Tap("LosePanel/LoseBtn");
  }
  game.Wait(1.5);
  // A purchase, or the pop-up that says the coins do not suffice.
  const std::vector<std::string> forSale = player.ShelfToys(false);
  if (!forSale.empty()) player.Tap(forSale[static_cast<std::size_t>(round) % forSale.size()]);
  game.Wait(1.0);
  if (game.IsActive("PopUpNoCoins")) player.Tap("CloseButton");
  game.Wait(0.8);
  player.Tap("HomeBtn");
  game.Wait(1.5);
}

void PopGame(bench::Game& game, Player& player, int round) {
  player.Tap("PopModeButton");
  game.Wait(2.0);
  for (int i = 0; i < 40; ++i)
    player.Stroke(1680.0f - 100.0f * static_cast<float>(i % 7));
  static const char* const kTabs[] = {"AnimalPopTab", "OtherPopTab", "ShapePopTab"};
  player.Tap(kTabs[round % 3]);
  game.Wait(0.8);
  // The second board of the tab, if the player has it.
  const engine::GameObject* boards = game.Find("PopsScorllerContent");
  if (boards && boards->ChildCount() > 1)
    player.Tap("PopsScorllerContent/" + boards->Children()[1]->Name());
  game.Wait(1.0);
  for (int i = 0; i < 25; ++i)
    player.Stroke(1680.0f - 100.0f * static_cast<float>(i % 7));
  player.Tap("HomeBtn");
  game.Wait(1.5);
  if (round % 3 == 0) {
    player.Tap("MusicButton");
    player.Tap("EffectsButton");
    game.Wait(0.5);
    player.Tap("MusicButton");
    player.Tap("EffectsButton");
  }
  game.Wait(1.0);
}

void BM_TenMinuteSession(benchmark::State& state) {
  bench::QuietLog quiet;
  for (auto _ : state) {
    bench::Game game;  // updated here; drawn below, on every 4th frame
    std::string why;
    auto renderer = engine::HeadlessRenderer::Create(1080, 1920, &why);
    if (!renderer) {
      state.SkipWithError(why.c_str());
      return;
    }
    engine::RenderSystem drawer(game.Scene(), std::move(renderer));
    long long frames = 0, drawn = 0;
    double peakTextures = 0.0;
    game.SetAfterStep([&] {
      if (++frames % kDrawEvery == 0) {
        drawer.DrawFrame();
        ++drawn;
        peakTextures = std::max(
            peakTextures, static_cast<double>(drawer.GetRenderer()->Stats().cachedTextureBytes));
      }
    });
    game.Frames(2);
    const double bootRss = CurrentRssMiB();
    Player player(game);
    int rounds = 0;
    const double length = SessionSeconds();
    while (game.Scene().Time() < length) {
      TradeGame(game, player, rounds);
      PopGame(game, player, rounds);
      ++rounds;
    }
    state.counters["peak_rss_mb"] = PeakRssMiB();
    state.counters["boot_rss_mb"] = bootRss;
    state.counters["end_rss_mb"] = CurrentRssMiB();
    state.counters["game_seconds"] = game.Scene().Time();
    state.counters["rounds"] = rounds;
    state.counters["frames_drawn"] = static_cast<double>(drawn);
    state.counters["textures_at_end"] =
        static_cast<double>(drawer.GetRenderer()->Stats().cachedTextures);
    state.counters["texture_mb_at_end"] =
        static_cast<double>(drawer.GetRenderer()->Stats().cachedTextureBytes) / 1048576.0;
    state.counters["texture_mb_peak"] = peakTextures / 1048576.0;
    state.counters["rasters_made"] =
        static_cast<double>(drawer.GetRenderer()->Stats().spriteRasters);
    state.counters["rasters_evicted"] =
        static_cast<double>(drawer.GetRenderer()->Stats().rastersEvicted);
    const struct mallinfo2 heap = mallinfo2();
    state.counters["heap_used_mb"] = static_cast<double>(heap.uordblks + heap.hblkhd) / 1048576.0;
    state.counters["heap_free_mb"] = static_cast<double>(heap.fordblks) / 1048576.0;
    state.counters["objects_at_end"] = static_cast<double>(game.Scene().ObjectCount());
  }
}
BENCHMARK(BM_TenMinuteSession)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

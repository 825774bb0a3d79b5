// The tween engine's cost per frame: 10,000 concurrent position tweens, 1,000 five-step
// looping sequences, and, in the same run, the same number of float tweens with the same
// ease (out-quad) driven by the Debian-packaged tweeny library as a yardstick. Every frame
// is one benchmark iteration of 1/60 s of game time. Heap allocations made inside the timed
// frames are counted by the replaced global operator new of support/CountingNew.h.
//
//   build/<dir>/bench/bench_tween            every benchmark, then the summary
//   taskset -c 2 build/<dir>/bench/bench_tween
//
// The summary at the end gives the cost per tween per frame and the ratios to tweeny.

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenEngine.h"
#include "support/CountingNew.h"

namespace {

using engine::Ease;
using engine::GameObject;
using engine::Scene;
using engine::Sequence;
using engine::TweenEngine;
using engine::Vec3;

constexpr int kTweens = 10000;
constexpr int kSequences = 1000;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrameMs = 16;  // tweeny counts whole milliseconds
// Frames per repetition: 50 s of game time, inside tweeny's longest tween (65.5 s), so that
// no tween of either engine reaches its end while it is measured.
constexpr int kFrames = 3000;

// Runs the frames, counting what they allocate; the setup before is not counted.
template <class Frame>
void MeasureFrames(benchmark::State& state, int tweensPerFrame, Frame&& frame) {
  const long long before = bench::Allocations();
  for (auto _ : state) {
    frame();
    benchmark::ClobberMemory();
  }
  const long long allocations = bench::Allocations() - before;
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["tweens"] = tweensPerFrame;
}

std::vector<GameObject*> MakeObjects(Scene& scene, int n) {
  std::vector<GameObject*> objects;
  objects.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    GameObject* o = scene.CreateObject("o");
    o->SetLocalPosition({static_cast<float>(i % 100) * 0.01f, 0.0f, 0.0f});
    objects.push_back(o);
  }
  return objects;
}

// Ours: world position tweens, each bound to its object and resolving it every frame.
void BM_PositionTweens(benchmark::State& state) {
  Scene scene;
  TweenEngine& tweens = scene.Get<TweenEngine>();
  const std::vector<GameObject*> objects = MakeObjects(scene, kTweens);
  for (GameObject* o : objects)
    engine::TweenMove(o, {2.0f, 3.0f, 0.0f}, 1.0e5f);
  tweens.Update(kFrame);  // every tween started: reads its start value
  MeasureFrames(state, kTweens, [&] { tweens.Update(kFrame); });
}

// The same at the depth of a toy on the table (its object under three others: the board,
// the pile, its holder), a hundred to a holder: each frame reads and writes world
// positions through the parents' transforms.
void BM_PositionTweensDepth4(benchmark::State& state) {
  Scene scene;
  TweenEngine& tweens = scene.Get<TweenEngine>();
  std::vector<GameObject*> objects;
  objects.reserve(kTweens);
  for (int chain = 0; objects.size() < static_cast<std::size_t>(kTweens); ++chain) {
    GameObject* board = scene.CreateObject("board");
    board->SetLocalPosition({0.5f, -1.0f, 0.0f});
    board->SetLocalScale({1.2f, 1.2f, 1.0f});
    GameObject* pile = scene.CreateObject("pile", board);
    pile->SetLocalEuler({0.0f, 0.0f, 12.0f});
    GameObject* holder = scene.CreateObject("holder", pile);
    holder->SetLocalPosition({0.0f, 0.3f, 0.0f});
    for (int i = 0; i < 100 && objects.size() < static_cast<std::size_t>(kTweens); ++i) {
      GameObject* o = scene.CreateObject("o", holder);
      o->SetLocalPosition({static_cast<float>(i) * 0.01f, static_cast<float>(chain) * 0.01f, 0.0f});
      objects.push_back(o);
    }
  }
  for (GameObject* o : objects)
    engine::TweenMove(o, {2.0f, 3.0f, 0.0f}, 1.0e5f);
  tweens.Update(kFrame);
  MeasureFrames(state, kTweens, [&] { tweens.Update(kFrame); });
}

// Ours: plain floats through a getter and setter, no scene object.
void BM_FloatTweens(benchmark::State& state) {
  Scene scene;
  TweenEngine& tweens = scene.Get<TweenEngine>();
  std::vector<float> values(kTweens, 0.0f);
  for (float& v : values) {
    tweens.TweenFloat(
        nullptr, [&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0e5f);
  }
  tweens.Update(kFrame);
  MeasureFrames(state, kTweens, [&] { tweens.Update(kFrame); });
}

// Ours: five-tween sequences looping forever, short enough to cross cycle boundaries
// (and so rewind) every second or so.
void BM_FiveStepSequences(benchmark::State& state) {
  Scene scene;
  TweenEngine& tweens = scene.Get<TweenEngine>();
  const std::vector<GameObject*> objects = MakeObjects(scene, kSequences);
  for (GameObject* o : objects) {
    Sequence s = tweens.NewSequence();
    s.Append(engine::TweenLocalMove(o, {1.0f, 2.0f, 0.0f}, 0.3f))
        .Append(engine::TweenScale(o, {1.2f, 1.2f, 1.0f}, 0.2f))
        .Append(engine::PunchScale(o, {0.1f, 0.1f, 0.1f}, 0.3f))
        .Join(engine::TweenLocalRotate(o, {0.0f, 0.0f, 90.0f}, 0.3f))
        .Append(engine::TweenLocalMoveY(o, 0.0f, 0.2f))
        .SetLoops(-1, engine::LoopType::Restart);
  }
  tweens.Update(kFrame);
  MeasureFrames(state, kSequences, [&] { tweens.Update(kFrame); });
}

// Ours: both loads in one frame, as the brief's frame has them.
void BM_PositionsAndSequences(benchmark::State& state) {
  Scene scene;
  TweenEngine& tweens = scene.Get<TweenEngine>();
  const std::vector<GameObject*> movers = MakeObjects(scene, kTweens);
  for (GameObject* o : movers)
    engine::TweenMove(o, {2.0f, 3.0f, 0.0f}, 1.0e5f);
  const std::vector<GameObject*> animated = MakeObjects(scene, kSequences);
  for (GameObject* o : animated) {
    Sequence s = tweens.NewSequence();
    s.Append(engine::TweenLocalMove(o, {1.0f, 2.0f, 0.0f}, 0.3f))
        .Append(engine::TweenScale(o, {1.2f, 1.2f, 1.0f}, 0.2f))
        .Append(engine::PunchScale(o, {0.1f, 0.1f, 0.1f}, 0.3f))
        .Join(engine::TweenLocalRotate(o, {0.0f, 0.0f, 90.0f}, 0.3f))
        .Append(engine::TweenLocalMoveY(o, 0.0f, 0.2f))
        .SetLoops(-1, engine::LoopType::Restart);
  }
  tweens.Update(kFrame);
  MeasureFrames(state, kTweens + kSequences, [&] { tweens.Update(kFrame); });
}

// The yardstick: tweeny's float tweens with its out-quad ease, each written to its slot.
void BM_TweenyFloatTweens(benchmark::State& state) {
  std::vector<tweeny::tween<float>> list;
  list.reserve(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    list.push_back(tweeny::from(0.0f).to(1.0f).during(60000).via(tweeny::easing::quadraticOut));
  }
  std::vector<float> values(kTweens, 0.0f);
  MeasureFrames(state, kTweens, [&] {
    for (std::size_t i = 0; i < list.size(); ++i)
      values[i] = list[i].step(kFrameMs);
  });
  benchmark::DoNotOptimize(values.data());
}

// tweeny with three floats per tween, written into positions: the closest it has to ours.
void BM_TweenyVec3Tweens(benchmark::State& state) {
  std::vector<tweeny::tween<float, float, float>> list;
  list.reserve(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    list.push_back(tweeny::from(0.0f, 0.0f, 0.0f)
                       .to(2.0f, 3.0f, 0.0f)
                       .during(60000)
                       .via(tweeny::easing::quadraticOut));
  }
  std::vector<Vec3> positions(kTweens);
  MeasureFrames(state, kTweens, [&] {
    for (std::size_t i = 0; i < list.size(); ++i) {
      const auto& v = list[i].step(kFrameMs);
      positions[i] = {std::get<0>(v), std::get<1>(v), std::get<2>(v)};
    }
  });
  benchmark::DoNotOptimize(positions.data());
}

#define TWEEN_BENCH(fn)                                                                 \
  BENCHMARK(fn)->Iterations(kFrames)->Repetitions(5)->ReportAggregatesOnly(true)->Unit( \
      benchmark::kMicrosecond)

TWEEN_BENCH(BM_PositionTweens);
TWEEN_BENCH(BM_PositionTweensDepth4);
TWEEN_BENCH(BM_FloatTweens);
TWEEN_BENCH(BM_FiveStepSequences);
TWEEN_BENCH(BM_PositionsAndSequences);
TWEEN_BENCH(BM_TweenyFloatTweens);
TWEEN_BENCH(BM_TweenyVec3Tweens);

// Prints the usual table, and keeps the median CPU time of each benchmark per tween.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.aggregate_name != "median") continue;
      const auto tweens = run.counters.find("tweens");
      const auto allocs = run.counters.find("allocs_per_frame");
      if (tweens == run.counters.end() || tweens->second.value <= 0) continue;
      const double nsPerFrame =
          run.GetAdjustedCPUTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      Entry& e = entries_[run.run_name.function_name];
      e.nsPerTween = nsPerFrame / tweens->second.value;
      e.allocsPerFrame = allocs == run.counters.end() ? 0.0 : allocs->second.value;
    }
  }

  void PrintSummary() const {
    std::printf(
        "\nPer tween per frame, per sequence for BM_FiveStepSequences (median CPU time of 5 "
        "repetitions of %d frames):\n",
        kFrames);
    for (const auto& [name, e] : entries_) {
      std::printf("  %-28s %8.2f ns   allocations per frame: %.3f\n", name.c_str(), e.nsPerTween,
                  e.allocsPerFrame);
    }
    const auto ratio = [&](const char* ours, const char* theirs) {
      const auto a = entries_.find(ours);
      const auto b = entries_.find(theirs);
      if (a == entries_.end() || b == entries_.end() || b->second.nsPerTween <= 0) return;
      std::printf("  %s / %s = %.2f\n", ours, theirs, a->second.nsPerTween / b->second.nsPerTween);
    };
    std::printf("Ratios to tweeny:\n");
    ratio("BM_PositionTweens", "BM_TweenyFloatTweens");
    ratio("BM_PositionTweens", "BM_TweenyVec3Tweens");
    ratio("BM_FloatTweens", "BM_TweenyFloatTweens");
  }

 private:
  struct Entry {
    double nsPerTween = 0.0;
    double allocsPerFrame = 0.0;
  };
  std::map<std::string, Entry> entries_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  // Building the tweens allocates, so a zero here would mean the counter is not wired in.
  std::printf("Allocations counted over the whole run (setup included): %lld\n",
              bench::Allocations());
  benchmark::Shutdown();
  return 0;
}

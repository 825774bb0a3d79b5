#pragma once
// The real game for benchmarks: booted on the headless backends like the whole-game tests
// boot it, and played like a person would (taps and drags on objects by name, waits on
// fixed 1/60 s frames). Header only, so every benchmark program carries its own copy.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameBoot.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Log.h"
#include "platform/input/PointerScript.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/MemoryStore.h"
#include "platform/system/OpenAddress.h"
#include "platform/ui/ScreenHitCenter.h"

namespace bench {

constexpr float kFrame = 1.0f / 60.0f;

using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A store that has seen the consent screen answered, so that the game opens on the main
// menu as it does for a returning player.
inline std::unique_ptr<engine::MemoryStore> ReturningPlayerStore() {
  auto store = std::make_unique<engine::MemoryStore>();
  store->SetInt("userAgreedGDPR", 1);
  store->SetInt("tutorial", 1);
  store->Flush();
  return store;
}

struct GameOptions {
  std::uint64_t seed = 1;
  bool render = false;  // draw every frame into the 1080 x 1920 software frame
  std::unique_ptr<engine::KeyValueStore> store;  // default: a returning player's memory store
  // Instead of `store`: the data folder the game opens its own store in, as the program
  // does (the SQLite file, locked, written on the store's own thread).
  std::optional<std::string> dataDir;
  std::vector<std::string> overrides;
  // The audio backend; default: the headless recording sink, mixing on the game's thread.
  std::unique_ptr<engine::AudioBackend> audio;
};

class Game {
 public:
  explicit Game(GameOptions options = {}) {
    toyswap::BootOptions boot;
    boot.backend = toyswap::BootOptions::Backend::Headless;
    boot.seed = options.seed;
    boot.render = options.render;
    boot.overrides = std::move(options.overrides);
    boot.dataDir = std::move(options.dataDir);
    boot.audio = std::move(options.audio);
    if (options.store) {
      boot.store = std::move(options.store);
    } else if (!boot.dataDir) {
      boot.store = ReturningPlayerStore();
    }
    boot.environment = [](const char*) -> const char* { return nullptr; };
    toyswap::BootResult result = toyswap::BootGame(std::move(boot));
    if (!result.scene) {
      std::fprintf(stderr, "bench: the game did not start: %s\n", result.error.c_str());
      std::exit(2);
    }
    scene_ = std::move(result.scene);
  }

  engine::Scene& Scene() { return *scene_; }

  void Step() {
    scene_->Step(kFrame);
    if (afterStep_) afterStep_();
  }
  // Runs after every frame that this helper steps (a benchmark's own drawing or sampling).
  void SetAfterStep(std::function<void()> afterStep) { afterStep_ = std::move(afterStep); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      Step();
  }
  void Wait(double seconds) {
    const double end = scene_->Time() + seconds - 1e-9;
    while (scene_->Time() < end)
      Step();
  }

  engine::GameObject* Find(std::string_view path) const { return scene_->Find(path); }
  bool IsActive(std::string_view path) const {
    const engine::GameObject* o = Find(path);
    return o && o->ActiveInHierarchy();
  }
  // Where to touch an object; a benchmark that cannot find what it plays on stops.
  engine::Vec2 Point(std::string_view target) const {
    const engine::GameObject* o = Find(target);
    const auto centre = o && o->ActiveInHierarchy() ? engine::ScreenHitCenter(o) : std::nullopt;
    if (!centre) {
      std::fprintf(stderr, "bench: nothing to touch at %.*s\n", static_cast<int>(target.size()),
                   target.data());
      std::exit(2);
    }
    return *centre;
  }

  engine::PointerScript& Pointer() { return scene_->Get<engine::PointerScript>(); }
  // Plays what the pointer script holds to its end.
  void Settle() {
    for (int i = 0; i < 100000 && !Pointer().Idle(); ++i)
      Step();
  }
  void Tap(std::string_view target) {
    Pointer().Tap(Point(target));
    Settle();
  }
  void TapAt(engine::Vec2 p) {
    Pointer().Tap(p);
    Settle();
  }
  void Drag(std::string_view from, std::string_view to, float seconds = 0.3f) {
    Pointer().Drag(Point(from), Point(to), seconds);
    Settle();
  }

 private:
  std::unique_ptr<engine::Scene> scene_;
  std::function<void()> afterStep_;
};

// Per-frame times of a run, in seconds, and what they come to.
class FrameTimes {
 public:
  void Reserve(std::size_t n) { times_.reserve(n); }
  void Add(double seconds) { times_.push_back(seconds); }
  std::size_t Count() const { return times_.size(); }
  double Median() const { return Quantile(0.5); }
  double Quantile(double q) const {
    if (times_.empty()) return 0.0;
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    const auto i = static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(i, sorted.size() - 1)];
  }
  double Worst() const {
    return times_.empty() ? 0.0 : *std::max_element(times_.begin(), times_.end());
  }  // The index of the worst frame (the first, if several are equally bad).
  std::size_t WorstAt() const {
    return times_.empty() ? 0
                          : static_cast<std::size_t>(
                                std::max_element(times_.begin(), times_.end()) - times_.begin());
  }

  double Total() const {
    double sum = 0.0;
    for (double t : times_)
      sum += t;
    return sum;
  }

 private:
  std::vector<double> times_;
};

// Keeps the game's log lines (missing art, a failed check) off the benchmark's table.
class QuietLog {
 public:
  QuietLog() { engine::Log::SetStderrEnabled(false); }
  ~QuietLog() { engine::Log::SetStderrEnabled(true); }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;
};

}  // namespace bench

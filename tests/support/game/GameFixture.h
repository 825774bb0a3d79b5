#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace engine {
class GameObject;
class MemoryStore;
class Scene;
}  // namespace engine

namespace testing_support {

// The real game, booted on the headless backends with a memory store and a seed, played
// like a person would: taps, drags and waits on fixed 1/60 s frames. A test that needs a
// second run starts a new fixture on NextRunStore(), which holds exactly what the first
// run flushed.
class GameFixture {
 public:
  struct Options {
    std::uint64_t seed = 1;
    std::vector<std::string> overrides;          // settings, as --set key=value
    std::unique_ptr<engine::MemoryStore> store;  // default: an empty store
    bool render = false;                         // draw frames (for screenshots)
  };
  // Options with only the seed given.
  static Options Seeded(std::uint64_t seed);
  static constexpr float kFrame = 1.0f / 60.0f;

  GameFixture();
  explicit GameFixture(Options options);
  ~GameFixture();

  engine::Scene& GetScene() { return *scene_; }
  engine::MemoryStore& Store() { return *store_; }
  std::unique_ptr<engine::MemoryStore> NextRunStore() const;

  void Frames(int n);
  void Wait(double seconds);
  // Gestures on an object's hit area (by name or path) or on a point; each plays out
  // completely before it returns (a tap takes two frames).
  void Tap(std::string_view target);
  void Press(std::string_view target);
  void Move(std::string_view target);
  void Release();
  void Drag(std::string_view from, std::string_view to, float seconds = 0.3f);
  void TapAt(engine::Vec2 referencePx);
  void DragPoints(engine::Vec2 from, engine::Vec2 to, float seconds = 0.3f);

  engine::GameObject* Find(std::string_view path);
  bool IsActive(std::string_view path);
  nlohmann::ordered_json Dump();

  // From the first start to the main menu: accepts the consent and lets the menu open.
  void AcceptConsent();
  // From the first start to a trade table with Popit0 and Popit1 on the player's side and
  // the bot's first toy landed.
  void TwoToysOnTheTable();

 private:
  engine::Vec2 Point(std::string_view target);
  void Settle();

  std::unique_ptr<engine::Scene> scene_;
  engine::MemoryStore* store_ = nullptr;
};

}  // namespace testing_support

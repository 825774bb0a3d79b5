/*
 * Boots the whole game on the headless backend and plays it through scripted pointer gestures. The
 * constructor hands the boot a memory store, keeps a plain pointer to it and takes over the scene
 * that comes back. A gesture on a named object first goes through Point, which checks that a touch
 * would reach it, then to the scene's PointerScript, and Settle steps fixed frames until that
 * script is idle.
 */
#include "support/game/GameFixture.h"

#include <gtest/gtest.h>

#include "app/GameBoot.h"
#include "app/StateDump.h"
#include "game/fx/TouchShield.h"
#include "platform/audio/AudioBackend.h"
#include "platform/input/PointerScript.h"
#include "platform/input/Reach.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/MemoryStore.h"
#include "platform/system/OpenAddress.h"

namespace testing_support {

GameFixture::GameFixture() : GameFixture(Options{}) {}

GameFixture::GameFixture(Options options) {
  toyswap::BootOptions boot;
  boot.backend = toyswap::BootOptions::Backend::Headless;
  boot.seed = options.seed;
  boot.overrides = std::move(options.overrides);
  boot.render = options.render;
  auto store = options.store ? std::move(options.store) : std::make_unique<engine::MemoryStore>();
  // Taken before the move below, which leaves the local pointer null; store_ does not own the
  // store.
  store_ = store.get();
  boot.store = std::move(store);
  // The machine's environment stays out of the tests.
  boot.environment = [](const char*) -> const char* { return nullptr; };
  toyswap::BootResult result = toyswap::BootGame(std::move(boot));
  if (!result.scene) {
    ADD_FAILURE() << "the game did not start: " << result.error;
    // ADD_FAILURE does not stop the test, so an empty scene keeps Frames and Wait usable. With
    // store_ null, NextRunStore gives an empty store.
    scene_ = std::make_unique<engine::Scene>();
    store_ = nullptr;
    return;
  }
  scene_ = std::move(result.scene);
}

// Defined here because the header only declares Scene, and unique_ptr needs the full type to
// delete it.
GameFixture::~GameFixture() = default;

std::unique_ptr<engine::MemoryStore> GameFixture::NextRunStore() const {
  return store_ ? store_->CopyOfFlushed() : std::make_unique<engine::MemoryStore>();
}

void GameFixture::Frames(int n) {
  for (int i = 0; i < n; ++i)
    scene_->Step(kFrame);
}

void GameFixture::Wait(double seconds) {
  // The slack avoids one more frame when the clock lands within a nanosecond short of the end.
  const double end = scene_->Time() + seconds - 1e-9;
  while (scene_->Time() < end)
    scene_->Step(kFrame);
}

engine::GameObject* GameFixture::Find(std::string_view path) {
  return scene_->Find(path);
}

// A missing object counts as inactive and records no failure, unlike in Point.
bool GameFixture::IsActive(std::string_view path) {
  const engine::GameObject* o = Find(path);
  return o && o->ActiveInHierarchy();
}

engine::Vec2 GameFixture::Point(std::string_view target) {
  engine::GameObject* o = Find(target);
  EXPECT_NE(o, nullptr) << "no object " << target;
  // EXPECT_NE lets the test go on, so this return guards the calls below.
  if (!o) return {};
  EXPECT_TRUE(o->ActiveInHierarchy()) << target << " is not active";
  // Touched as a finger would: on the screen, and not under something else.
  const engine::Reach reach = engine::ReachOf(o);
  EXPECT_TRUE(reach.reaches) << reach.Problem(target);
  return reach.point;
}

void GameFixture::Settle() {
  engine::PointerScript& pointer = scene_->Get<engine::PointerScript>();
  // The cap, about 27 minutes of game time, ends the loop even if the script never goes idle.
  for (int i = 0; i < 100000 && !pointer.Idle(); ++i)
    scene_->Step(kFrame);
}

void GameFixture::Tap(std::string_view target) {
  TapAt(Point(target));
}

void GameFixture::TapAt(engine::Vec2 p) {
  scene_->Get<engine::PointerScript>().Tap(p);
  Settle();
}

void GameFixture::Press(std::string_view target) {
  scene_->Get<engine::PointerScript>().Press(Point(target));
  Settle();
}

void GameFixture::Move(std::string_view target) {
  scene_->Get<engine::PointerScript>().Move(Point(target));
  Settle();
}

void GameFixture::Release() {
  scene_->Get<engine::PointerScript>().Release();
  Settle();
}

void GameFixture::Drag(std::string_view from, std::string_view to, float seconds) {
  // Both points are fixed before the drag starts, so a target that moves meanwhile is not
  // followed.
  DragPoints(Point(from), Point(to), seconds);
}

void GameFixture::DragPoints(engine::Vec2 from, engine::Vec2 to, float seconds) {
  scene_->Get<engine::PointerScript>().Drag(from, to, seconds);
  Settle();
}

nlohmann::ordered_json GameFixture::Dump() {
  return toyswap::DumpState(*scene_);
}

void GameFixture::AcceptConsent() {
  Frames(1);
  if (IsActive("AcceptButton")) {
    Tap("AcceptButton");
    Wait(toyswap::TouchShield::kRevealSeconds);  // the menu takes touches from then on
  }
  Frames(1);
}

GameFixture::Options GameFixture::Seeded(std::uint64_t seed) {
  Options o;
  o.seed = seed;
  return o;
}

// The waits matter because Point checks reach at the moment of each call.
void GameFixture::TwoToysOnTheTable() {
  AcceptConsent();
  Tap("TradeModeButton");
  Wait(1.2);
  Drag("ScorllerContent/Popit0", "TradeTable");
  Drag("ScorllerContent/Popit1", "TradeTable");
  Wait(0.8);
}

}  // namespace testing_support

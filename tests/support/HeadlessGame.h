#pragma once

#include <cstdint>
#include <memory>

#include "platform/scene/Scene.h"

namespace testing_support {

// Builds a scene on the headless backends and steps it on fixed frames, as the headless
// driver does. Each test makes its own, so every singleton slot starts empty.
class HeadlessGame {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit HeadlessGame(std::uint64_t seed = 1);
  ~HeadlessGame();

  engine::Scene& GetScene() { return *scene_; }
  // Steps n frames of kFrame.
  void Frames(int n);
  // Steps as many whole frames as it takes for `seconds` of game time to pass.
  void Wait(double seconds);

 private:
  std::unique_ptr<engine::Scene> scene_;
};

}  // namespace testing_support

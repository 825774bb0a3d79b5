#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenEngine.h"

namespace engine::tween_testing {

// A scene with its tween engine, plain float slots to tween and a journal that completion
// actions and callbacks write into.
class TweenTest : public ::testing::Test {
 protected:
  Scene scene;
  TweenEngine& tweens = scene.Get<TweenEngine>();
  std::vector<std::string> journal;

  // A tween of a plain float with no scene object behind it.
  Tween Value(float& slot, float to, float duration) {
    return tweens.TweenFloat(
        nullptr, [&slot] { return slot; }, [&slot](float v) { slot = v; }, to, duration);
  }
  Action Note(std::string line) {
    return [this, line] { journal.push_back(line); };
  }
  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i)
      scene.Step(dt);
  }
};

MATCHER_P2(Near3, expected, tolerance, "") {
  return std::abs(arg.x - expected.x) <= tolerance && std::abs(arg.y - expected.y) <= tolerance &&
         std::abs(arg.z - expected.z) <= tolerance;
}

}  // namespace engine::tween_testing

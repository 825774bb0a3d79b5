// LoadingAnimation turns by its speed in game time, whatever the frame rate.
#include <gtest/gtest.h>

#include "game/fx/LoadingAnimation.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace toyswap {
namespace {

// Steps a bare scene by hand through one second of frames and reads the spinner's local angles,
// first active at several frame rates and speeds, then inactive.
TEST(LoadingAnimation, TurnsItsSpeedInOneSecondAtAnyFrameRate) {
  struct Case {
    int framesPerSecond;
    float speed;
    float after;  // degrees after one second
  };
  // At 30 degrees a second, 30 frames turn 1 degree each and 144 frames about 0.21 each; both add
  // up to 30.
  const Case cases[] = {{30, 30.0f, 30.0f}, {144, 30.0f, 30.0f}, {60, 90.0f, 90.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.framesPerSecond);
    engine::Scene scene;
    engine::GameObject* spinner = scene.CreateObject("Spinner");
    spinner->SetLocalEuler({10.0f, 20.0f, 0.0f});
    spinner->AddComponent<LoadingAnimation>()->Speed = c.speed;
    for (int i = 0; i < c.framesPerSecond; ++i)
      scene.Step(1.0f / static_cast<float>(c.framesPerSecond));
    // Adding up many float steps rounds, hence the tolerance.
    EXPECT_NEAR(spinner->LocalEuler().z, c.after, 1e-3f);
    EXPECT_EQ(spinner->LocalEuler().x, 10.0f);  // about its own z axis only
    EXPECT_EQ(spinner->LocalEuler().y, 20.0f);
  }
}

TEST(LoadingAnimation, TurnsOnlyWhileActive) {
  engine::Scene scene;
  engine::GameObject* spinner = scene.CreateObject("Spinner");
  spinner->AddComponent<LoadingAnimation>();
  // Switched off before the first step, so the angle must stay exactly zero.
  spinner->SetActive(false);
  for (int i = 0; i < 60; ++i)
    scene.Step(1.0f / 60.0f);
  EXPECT_EQ(spinner->LocalEuler().z, 0.0f);
}

}  // namespace
}  // namespace toyswap

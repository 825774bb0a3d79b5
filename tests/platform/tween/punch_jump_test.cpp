#include <gtest/gtest.h>

#include <cmath>

#include "TweenFixture.h"

namespace engine::tween_testing {
namespace {

// Each case makes a fresh punch and advances it once, straight to the time asked.
TEST_F(TweenTest, PunchFollowsItsSegmentsAndOffsets) {
  struct Case {
    const char* name;
    TransformChannel channel;
    Vec3 punch;
    float duration;
    float elasticity;
    float at;
    Vec3 expected;
  };
  constexpr float k = 0.133333f;  // 0.2 scaled to two thirds of its length
  const Case cases[] = {
      // Scale (0.2, 0.2, 0.2) over 0.3 s, 10 vibrations: N = 3, segments 0.05, 0.10, 0.15 s,
      // offsets +0.2, -0.1333, 0 around the scale of 1.
      {"scale mid seg 0",
       TransformChannel::LocalScale,
       {0.2f, 0.2f, 0.2f},
       0.3f,
       1,
       0.025f,
       Vec3::One() * 1.15f},  // out-quad halfway: 0.75 of the way
      {"scale waypoint 0",
       TransformChannel::LocalScale,
       {0.2f, 0.2f, 0.2f},
       0.3f,
       1,
       0.05f,
       Vec3::One() * 1.2f},
      {"scale mid seg 1",
       TransformChannel::LocalScale,
       {0.2f, 0.2f, 0.2f},
       0.3f,
       1,
       0.1f,
       Vec3::One() * (1.2f - 0.75f * (0.2f + k))},
      {"scale waypoint 1",
       TransformChannel::LocalScale,
       {0.2f, 0.2f, 0.2f},
       0.3f,
       1,
       0.15f,
       Vec3::One() * (1.0f - k)},
      {"scale mid seg 2",
       TransformChannel::LocalScale,
       {0.2f, 0.2f, 0.2f},
       0.3f,
       1,
       0.225f,
       Vec3::One() * (1.0f - 0.25f * k)},
      {"scale end", TransformChannel::LocalScale, {0.2f, 0.2f, 0.2f}, 0.3f, 1, 0.3f, Vec3::One()},
      // Position (0, 1, 0) over 0.4 s, elasticity 0.5: N = 4, waypoints at 0.04, 0.12, 0.24,
      // offsets +1, -0.75 * 0.5, +0.5, 0: the elasticity shortens only the backward swings.
      {"elastic waypoint 0",
       TransformChannel::LocalPosition,
       {0, 1, 0},
       0.4f,
       0.5f,
       0.04f,
       {0, 1, 0}},
      {"elastic waypoint 1",
       TransformChannel::LocalPosition,
       {0, 1, 0},
       0.4f,
       0.5f,
       0.12f,
       {0, -0.375f, 0}},
      {"elastic waypoint 2",
       TransformChannel::LocalPosition,
       {0, 1, 0},
       0.4f,
       0.5f,
       0.24f,
       {0, 0.5f, 0}},
      // Elasticity is clamped to [0, 1]; the rotation punch adds to the Euler angles.
      {"rotation, elasticity 3",
       TransformChannel::LocalEuler,
       {0, 0, 1},
       0.4f,
       3,
       0.12f,
       {0, 0, 30 - 0.75f}},
  };
  for (const Case& c : cases) {
    GameObject* o = scene.CreateObject(c.name);
    o->SetLocalPosition({0, 0, 0});
    o->SetLocalEuler({0, 0, 30});
    Tween t;
    switch (c.channel) {
      case TransformChannel::LocalScale:
        t = PunchScale(o, c.punch, c.duration, 10, c.elasticity);
        break;
      case TransformChannel::LocalPosition:
        t = PunchPosition(o, c.punch, c.duration, 10, c.elasticity);
        break;
      default:
        t = PunchRotation(o, c.punch, c.duration, 10, c.elasticity);
        break;
    }
    t.SetEase(Ease::Linear);  // ignored: a punch always eases its segments out-quad
    tweens.Update(c.at);
    const Vec3 got = c.channel == TransformChannel::LocalScale      ? o->LocalScale()
                     : c.channel == TransformChannel::LocalPosition ? o->LocalPosition()
                                                                    : o->LocalEuler();
    EXPECT_THAT(got, Near3(c.expected, 2e-5f)) << c.name;
    t.Kill();
  }
}

TEST_F(TweenTest, PunchEndsExactlyOnItsStartAndVibratesAtLeastTwice) {
  GameObject* o = scene.CreateObject("o");
  o->SetLocalScale({0.3f, 0.7f, 1.1f});
  PunchScale(o, {0.012f, 0.012f, 0.0f}, 0.45f).OnComplete(Note("done"));
  for (int i = 0; i < 27; ++i)
    tweens.Update(1.0f / 60.0f);
  EXPECT_EQ(o->LocalScale(), (Vec3{0.3f, 0.7f, 1.1f}));
  EXPECT_EQ(journal, std::vector<std::string>{"done"});

  // vibrato * duration below 2 still makes two segments: +P over a third, then back.
  GameObject* slow = scene.CreateObject("slow");
  PunchPosition(slow, {3, 0, 0}, 0.3f, 1);
  tweens.Update(0.1f);
  EXPECT_NEAR(slow->LocalPosition().x, 3.0f, 1e-4f);
}

TEST_F(TweenTest, JumpInPlaceHopsToItsPowerAndLandsWhereItStarted) {
  struct Case {
    const char* name;
    Ease ease;
    float at;
    float height;  // above the start
  };
  // Power 20, 2 jumps over 0.6 s: each hop up or down lasts h = 0.15 s of the jump's clock.
  const Case cases[] = {
      {"linear first peak", Ease::Linear, 0.15f, 20.0f},
      {"linear halfway up", Ease::Linear, 0.075f, 15.0f},  // out-quad(0.5) of the power
      {"linear between hops", Ease::Linear, 0.3f, 0.0f},
      {"linear second peak", Ease::Linear, 0.45f, 20.0f},
      // Under the default out-quad clock the first peak comes when E(s / D) = 1/4.
      {"out-quad first peak", Ease::OutQuad, 0.6f * (1.0f - std::sqrt(0.75f)), 20.0f},
      {"out-quad end", Ease::OutQuad, 0.6f, 0.0f},
  };
  for (const Case& c : cases) {
    GameObject* button = scene.CreateObject(c.name);
    button->SetLocalPosition({-40, 100, 0});
    Tween t = LocalJump(button, button->LocalPosition(), 20.0f, 2, 0.6f);
    if (c.ease != Ease::OutQuad) t.SetEase(c.ease);
    tweens.Update(c.at);
    EXPECT_THAT(button->LocalPosition(), Near3(Vec3{-40, 100 + c.height, 0}, 1e-3f)) << c.name;
    t.Kill();
  }
  GameObject* button = scene.CreateObject("landing");
  button->SetLocalPosition({-40, 100, 0});
  LocalJump(button, button->LocalPosition(), 20.0f, 2, 0.6f).SetEase(Ease::Linear);
  for (int i = 0; i < 36; ++i)
    tweens.Update(1.0f / 60.0f);
  EXPECT_EQ(button->LocalPosition(), (Vec3{-40, 100, 0}));
}

TEST_F(TweenTest, JumpMovesAcrossAndDriftsToItsEnd) {
  // One hop of power 1 over 1 s, linear: at 0.5 s the hop peaks, x is halfway and y has
  // drifted out-quad(0.5) = 0.75 of the way to the end's height.
  GameObject* parent = scene.CreateObject("parent");
  parent->SetLocalPosition({0, 10, 0});
  GameObject* toy = scene.CreateObject("toy", parent);
  Jump(toy, {2, 14, 6}, 1.0f, 1, 1.0f).SetEase(Ease::Linear);
  tweens.Update(0.5f);
  EXPECT_THAT(toy->Position(), Near3(Vec3{1, 10 + 1 + 3, 3}, 1e-5f));
  tweens.Update(0.5f);
  EXPECT_EQ(toy->Position(), (Vec3{2, 14, 6}));
}

}  // namespace
}  // namespace engine::tween_testing

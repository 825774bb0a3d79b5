// The idle animations of ShakeButton: which motion each index plays and how it loops, when
// an animation starts and restarts, and that a restart leaves one sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "FxTestScene.h"
#include "game/fx/ShakeButton.h"
#include "platform/render/Screen.h"
#include "support/HeadlessGame.h"

namespace toyswap {
namespace {

using fx_testing::Element;
using fx_testing::LiveTweens;
using testing_support::HeadlessGame;

// How far the element is from its rest, channel by channel.
struct Offset {
  float x = 0, y = 0, turn = 0, scale = 0;
};

struct ShakeScene {
  // The button starts at (40, -30) and scale 1; `configure` decides whether the scene
  // configured it.
  ShakeScene(int index, bool configure, bool active = true) {
    engine::Scene& s = game.GetScene();
    engine::Scene::BuildScope build(s);
    rect = Element(s, fx_testing::Canvas(s), "Button", {40, -30});
    shake = rect->Object()->AddComponent<ShakeButton>();
    shake->AnimationIndex = index;
    shake->configured = configure;
    rect->Object()->SetActive(active);
  }
  Offset Now() const {
    const engine::GameObject* o = rect->Object();
    return {rect->AnchoredPosition().x - 40.0f, rect->AnchoredPosition().y + 30.0f,
            std::remainder(o->LocalEuler().z, 360.0f), o->LocalScale().x - 1.0f};
  }
  // One sample per frame over `seconds`.
  std::vector<Offset> Record(double seconds) {
    std::vector<Offset> out;
    const int frames = static_cast<int>(std::lround(seconds * 60.0));
    for (int i = 0; i < frames; ++i) {
      game.Frames(1);
      out.push_back(Now());
    }
    return out;
  }
  bool Still(double seconds) {
    for (const Offset& o : Record(seconds)) {
      if (o.x != 0 || o.y != 0 || o.turn != 0 || o.scale != 0) return false;
    }
    return true;
  }

  HeadlessGame game;
  engine::RectTransform* rect = nullptr;
  ShakeButton* shake = nullptr;
};

TEST(ShakeButton, EachIndexPlaysItsMotionOnItsChannelAndLoops) {
  enum Channel { X, Y, Turn, Scale };
  struct Case {
    int index;
    Channel moves;
    float low, high;  // the largest deviation the frames see, at 60 frames a second
    bool signedUp;    // the deviation is never below rest (hops)
    double loop;      // seconds
  };
  const Case cases[] = {
      {0, X, 10.0f, 15.0f, false, 2.8}, {-1, X, 10.0f, 15.0f, false, 2.8},
      {7, X, 10.0f, 15.0f, false, 2.8}, {5, X, 10.0f, 15.0f, false, 2.8},
      {1, Y, 10.0f, 15.0f, false, 2.8}, {2, Turn, 0.7f, 1.0f, false, 2.6},
      {3, Y, 19.0f, 20.0f, true, 1.0},  {4, Scale, 0.06f, 0.1f, false, 2.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    ShakeScene scene(c.index, true);
    const std::vector<Offset> frames = scene.Record(2 * c.loop + 0.5);
    float largest = 0.0f, lowest = 0.0f;
    for (const Offset& o : frames) {
      const float values[] = {o.x, o.y, o.turn, o.scale};
      for (int ch = 0; ch < 4; ++ch) {
        if (ch == c.moves) continue;
        ASSERT_EQ(values[ch], 0.0f) << "channel " << ch << " moved";
      }
      largest = std::max(largest, std::abs(values[c.moves]));
      lowest = std::min(lowest, values[c.moves]);
    }
    EXPECT_GT(largest, c.low);
    EXPECT_LE(largest, c.high + 1e-3f);
    if (c.signedUp) {
      EXPECT_GE(lowest, -1e-3f);
    }
    // Each loop is the one before it again.
    const int loopFrames = static_cast<int>(std::lround(c.loop * 60.0));
    for (int i = 1; i + loopFrames < static_cast<int>(frames.size()); ++i) {
      const float values[] = {frames[i].x, frames[i].y, frames[i].turn, frames[i].scale};
      const Offset& later = frames[i + loopFrames];
      const float again[] = {later.x, later.y, later.turn, later.scale};
      ASSERT_NEAR(values[c.moves], again[c.moves], 1e-3f) << "frame " << i;
    }
    EXPECT_EQ(LiveTweens(scene.game.GetScene()), 1u);
  }
}

TEST(ShakeButton, AnUnconfiguredButtonStaysStillThroughActivations) {
  ShakeScene scene(3, false);
  EXPECT_TRUE(scene.Still(1.5));
  scene.rect->Object()->SetActive(false);
  scene.rect->Object()->SetActive(true);
  EXPECT_TRUE(scene.Still(1.5));
  EXPECT_EQ(LiveTweens(scene.game.GetScene()), 0u);
}

TEST(ShakeButton, ConfiguringAnInactiveButtonWaitsForItsActivation) {
  ShakeScene scene(0, false, /*active=*/false);
  scene.shake->ConfigureAnimation(3);
  EXPECT_TRUE(scene.Still(2.0));
  EXPECT_EQ(LiveTweens(scene.game.GetScene()), 0u);
  scene.rect->Object()->SetActive(true);
  float highest = 0.0f;
  for (const Offset& o : scene.Record(1.0))
    highest = std::max(highest, o.y);
  EXPECT_GT(highest, 19.0f);  // it hops
  EXPECT_EQ(scene.shake->AnimationIndex, 3);
}

TEST(ShakeButton, TwoStartsInOneFrameLeaveOneLoopingSequence) {
  ShakeScene scene(2, true);           // the activation started a swivel...
  scene.shake->ConfigureAnimation(4);  // ...and this one stops it during its wait
  scene.game.Frames(3);
  EXPECT_EQ(LiveTweens(scene.game.GetScene()), 1u);
  float turned = 0.0f, grown = 0.0f;
  for (const Offset& o : scene.Record(3.0)) {
    turned = std::max(turned, std::abs(o.turn));
    grown = std::max(grown, o.scale);
  }
  EXPECT_EQ(turned, 0.0f);
  EXPECT_GT(grown, 0.06f);
  // StartAnimation twice in a row, too.
  scene.shake->StartAnimation(1);
  scene.shake->StartAnimation(1);
  scene.game.Frames(3);
  EXPECT_EQ(LiveTweens(scene.game.GetScene()), 1u);
}

TEST(ShakeButton, ReactivatingMidHopHopsFromWhereTheKillLeftIt) {
  ShakeScene scene(3, true);
  scene.game.Frames(1 + 9);  // the wait, then 0.15 s: the top of the first hop
  const float killedAt = scene.Now().y;
  ASSERT_GT(killedAt, 19.0f);
  scene.rect->Object()->SetActive(false);
  scene.rect->Object()->SetActive(true);
  const std::vector<Offset> frames = scene.Record(0.95);
  float highest = 0.0f;
  for (const Offset& o : frames)
    highest = std::max(highest, o.y);
  EXPECT_GT(highest, killedAt + 19.0f);
  EXPECT_NEAR(frames.back().y, killedAt, 1e-3f);  // landed, resting
  EXPECT_EQ(LiveTweens(scene.game.GetScene()), 1u);
}

// A phone turned to landscape and back: the screen's height changes under a looping hop.
// The hop rides on the element's place on the new screen, rising at most its height above
// it and landing on it, whichever way the screen went.
TEST(ShakeButton, AHopFollowsTheScreenWhenItChangesSize) {
  ShakeScene scene(3, true);
  engine::Screen& screen = scene.game.GetScene().Get<engine::Screen>();
  scene.game.Frames(1 + 9);  // in the air
  for (const auto& [w, h] : {std::pair{1080, 2340}, std::pair{1688, 780}, std::pair{1080, 1920}}) {
    SCOPED_TRACE(h);
    screen.SetOutputSize(w, h);
    const float middle = screen.ReferenceSize().y * 0.5f;
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 60; ++i) {  // a whole loop: the hops and the rest
      scene.game.Frames(1);
      const float y = scene.rect->ScreenRect().Center().y - middle;
      lowest = std::min(lowest, y);
      highest = std::max(highest, y);
    }
    EXPECT_NEAR(lowest, -30.0f, 1e-3f);  // lands where it is authored
    EXPECT_GT(highest, -30.0f + 19.0f);
    EXPECT_LE(highest, -30.0f + 20.0f + 1e-3f);
  }
}

}  // namespace
}  // namespace toyswap

// The pop board: counting, popping by press and by slide, the turn-over with its reset in
// the middle, and the mirrored scale it leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PopTestScene.h"

namespace toyswap {
namespace {

using pop_test::PopScene;
using pop_test::RowBoard;

// A popped bubble shows the board's dimple through its all but clear sprite; the reset
// raises it again in its own colour.
constexpr engine::Color kPopped{pop_test::kFresh.r, pop_test::kFresh.g, pop_test::kFresh.b, 0.02f};
constexpr engine::Color kReset = pop_test::kFresh;

TEST(PopBoard, CountsItsDirectChildrenButOne) {
  struct Case {
    int bubbles;
    bool withBase;
    int count;
  } cases[] = {{5, true, 5}, {1, true, 1}, {4, false, 3}};
  for (const Case& c : cases) {
    PopScene p;
    p.Make(RowBoard("Board", c.bubbles, c.withBase));
    EXPECT_EQ(p.container->PopsCount, c.count) << c.bubbles << (c.withBase ? " + base" : "");
    for (const Popit* b : p.bubbles) {
      EXPECT_EQ(b->MyContainer.Get(), p.container);
      EXPECT_EQ(b->MyRenderer.Get(), b->Object()->GetComponent<engine::SpriteRenderer>());
    }
  }
}

TEST(PopBoard, EachPressPopsOnceWithTintEffectAndSound) {
  PopScene p;
  p.Make(RowBoard("Board", 3));
  p.Tap(p.At(1));
  EXPECT_TRUE(p.bubbles[1]->AlreadyPopped);
  EXPECT_EQ(p.Tint(1), kPopped);
  EXPECT_EQ(p.Tint(0), pop_test::kFresh);
  EXPECT_EQ(p.container->PopsCount, 2);
  ASSERT_EQ(p.Sparks(1), 1u);
  EXPECT_EQ(p.bubbles[1]->Object()->FindChild("Spark")->LocalPosition(), (engine::Vec3{0, 0, 0}));
  ASSERT_EQ(p.Pops(), 1u);
  const float pitch = p.s.Get<engine::AudioSystem>().Recording()->Shots().back().Pitch;
  EXPECT_GE(pitch, 0.8f);
  EXPECT_LE(pitch, 1.2f);

  // A popped bubble touched again, by press or by slide, changes nothing and plays nothing.
  p.Tap(p.At(1));
  p.Down(p.Outside());
  p.MoveTo(p.At(1));
  p.Up();
  p.bubbles[1]->PopMe();
  EXPECT_EQ(p.container->PopsCount, 2);
  EXPECT_EQ(p.Pops(), 1u);
  EXPECT_EQ(p.Sparks(1), 1u);
  EXPECT_FALSE(p.container->IsTurning());
}

TEST(PopBoard, SlidePopsOnlyWhilePressed) {
  PopScene p;
  p.Make(RowBoard("Board", 5));
  // Hovering without a press pops nothing.
  p.MoveTo(p.At(0));
  p.MoveTo(p.At(1));
  EXPECT_EQ(p.PoppedCount(), 0u);
  // Pressed outside the bubbles, then slid across three of them.
  p.Down(p.Outside());
  for (std::size_t i = 0; i < 3; ++i)
    p.MoveTo(p.At(i));
  EXPECT_EQ(p.PoppedCount(), 3u);
  EXPECT_EQ(p.Pops(), 3u);
  // Released: sliding on pops nothing until the next press.
  p.Up();
  p.MoveTo(p.At(3));
  p.MoveTo(p.At(4));
  EXPECT_FALSE(p.bubbles[3]->AlreadyPopped);
  EXPECT_FALSE(p.bubbles[4]->AlreadyPopped);
  p.Down(p.Outside());
  p.MoveTo(p.At(4));
  EXPECT_TRUE(p.bubbles[4]->AlreadyPopped);
  EXPECT_FALSE(p.bubbles[3]->AlreadyPopped);
}

TEST(PopBoard, DownAndUpInOneFrameLeavesNoSlide) {
  PopScene p;
  p.Make(RowBoard("Board", 3));
  p.Device().PushDown(p.Outside());
  p.Device().PushUp(p.Outside());
  p.game.Frames(1);
  for (const Popit* b : p.bubbles)
    EXPECT_FALSE(b->ShouldPop);
  p.MoveTo(p.At(0));
  EXPECT_FALSE(p.bubbles[0]->AlreadyPopped);
  // The same quick tap right on a bubble pops it: the press itself does.
  p.Device().PushDown(p.At(2));
  p.Device().PushUp(p.At(2));
  p.game.Frames(1);
  EXPECT_TRUE(p.bubbles[2]->AlreadyPopped);
  EXPECT_FALSE(p.bubbles[2]->ShouldPop);
}

// Steps frames until the turn, started in the frame after `t0`, has run `seconds`.
void RunTurnTo(PopScene& p, double t0, double seconds) {
  while (p.s.Time() - t0 < seconds - 1e-6)
    p.game.Frames(1);
}

TEST(PopBoard, TurnsOverResettingAtItsMiddleAndMirrors) {
  PopScene p;
  const float x0 = 1.5f;
  const float s0 = 0.2f;
  p.Make(RowBoard("Board", 3, true, s0, x0));
  engine::GameObject* shadow = p.container->Shadow.Get();
  for (int turn = 0; turn < 2; ++turn) {
    const float from = turn == 0 ? x0 : -x0;
    const float shadowFrom = turn == 0 ? s0 : -s0;
    p.Tap(p.At(0));
    p.Tap(p.At(1));
    EXPECT_FALSE(p.container->IsTurning());
    const double t0 = p.s.Time();
    p.Down(p.At(2));  // the last pop starts the turn
    EXPECT_TRUE(p.container->IsTurning());
    EXPECT_EQ(p.container->PopsCount, 0);
    RunTurnTo(p, t0, 0.2);
    EXPECT_FLOAT_EQ(p.board->LocalScale().x, from);  // the wait
    RunTurnTo(p, t0, 0.43);
    EXPECT_GT(p.board->LocalScale().x * from, 0.0f);  // still closing
    EXPECT_EQ(p.PoppedCount(), 3u);
    EXPECT_EQ(p.container->PopsCount, 0);
    RunTurnTo(p, t0, 0.47);
    EXPECT_EQ(p.container->PopsCount, 3);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_FALSE(p.bubbles[i]->AlreadyPopped);
      EXPECT_FALSE(p.bubbles[i]->ShouldPop);  // cleared, although the pointer is held
      EXPECT_EQ(p.Tint(i), kReset);
    }
    // Just past edge-on, opening out mirrored.
    EXPECT_LT(p.board->LocalScale().x * from, 0.0f);
    EXPECT_LT(std::abs(p.board->LocalScale().x), 0.5f * x0);
    RunTurnTo(p, t0, 0.72);
    EXPECT_FALSE(p.container->IsTurning());
    EXPECT_FLOAT_EQ(p.board->LocalScale().x, -from);
    EXPECT_FLOAT_EQ(shadow->LocalPosition().x, -shadowFrom);
    EXPECT_FLOAT_EQ(shadow->LocalPosition().y, -0.3f);
    p.Up();
  }
  // The effect copies stay on their bubbles through the reset (they carry no lifetime here).
  EXPECT_EQ(p.Sparks(0), 2u);
}

// A turn restarted while one runs (the board popped empty again in its second half, or a
// pop counted at any moment of it) ends at the board's whole width, mirrored from the side
// it showed when restarted, and the shadow at its whole offset: never narrower for good.
TEST(PopBoard, ARestartedTurnEndsAtTheWholeWidth) {
  const float x0 = 1.5f, s0 = 0.2f;
  {
    SCOPED_TRACE("popped empty again in the second half");
    PopScene p;
    p.Make(RowBoard("Board", 3, true, s0, x0));
    for (std::size_t i = 0; i < 3; ++i)
      p.Tap(p.At(i));
    ASSERT_TRUE(p.container->IsTurning());
    p.game.Wait(0.43);
    RunTurnTo(p, p.s.Time(), 0.06);  // past edge-on: the bubbles are fresh, the board opens
    ASSERT_LT(p.board->LocalScale().x, 0.0f);
    ASSERT_GT(p.board->LocalScale().x, -x0);
    for (std::size_t i = 0; i < 3; ++i)
      p.Tap(p.At(i));
    ASSERT_EQ(p.PoppedCount(), 3u) << "the taps landed on the fresh bubbles";
    p.game.Wait(1.0);
    EXPECT_FALSE(p.container->IsTurning());
    EXPECT_FLOAT_EQ(p.board->LocalScale().x, x0);  // back to the side it showed
    EXPECT_FLOAT_EQ(p.container->Shadow.Get()->LocalPosition().x, s0);
    EXPECT_EQ(p.container->PopsCount, 3);
  }
  // Restarted by a counted pop at moments of the turn: the side it ends on.
  struct Case {
    double at;  // seconds into the first turn
    float ends;
  } cases[] = {{0.1, -x0}, {0.3, -x0}, {0.5, x0}, {0.65, x0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    PopScene p;
    p.Make(RowBoard("Board", 2, true, s0, x0));
    p.container->PoppedOne();
    p.container->PoppedOne();
    RunTurnTo(p, p.s.Time(), c.at);
    // As many pops as empty the board again (one more before its reset, two after).
    for (int i = std::max(1, p.container->PopsCount); i > 0; --i)
      p.container->PoppedOne();
    p.game.Wait(1.0);
    EXPECT_FALSE(p.container->IsTurning());
    EXPECT_FLOAT_EQ(p.board->LocalScale().x, c.ends);
    EXPECT_FLOAT_EQ(p.container->Shadow.Get()->LocalPosition().x, c.ends > 0 ? s0 : -s0);
  }
}

TEST(PopBoard, PointerHeldThroughTheResetSlidesNothingUntilPressedAgain) {
  PopScene p;
  p.Make(RowBoard("Board", 3));
  p.Down(p.Outside());
  for (std::size_t i = 0; i < 3; ++i)
    p.MoveTo(p.At(i));
  ASSERT_TRUE(p.container->IsTurning());
  p.MoveTo(p.Outside());
  p.game.Wait(0.8);  // turned; still held
  ASSERT_EQ(p.PoppedCount(), 0u);
  for (std::size_t i = 0; i < 3; ++i)
    p.MoveTo(p.At(i));
  EXPECT_EQ(p.PoppedCount(), 0u);
  // Released and pressed again: the slide pops once more.
  p.Up();
  p.Down(p.Outside());
  p.MoveTo(p.At(1));
  EXPECT_TRUE(p.bubbles[1]->AlreadyPopped);
  EXPECT_EQ(p.Pops(), 4u);
}

TEST(PopBoard, BoardWithoutABaseTurnsOneBubbleEarly) {
  PopScene p;
  p.Make(RowBoard("Board", 3, false));
  p.Tap(p.At(0));
  p.Tap(p.At(1));
  EXPECT_TRUE(p.container->IsTurning());
  EXPECT_FALSE(p.bubbles[2]->AlreadyPopped);
  p.game.Wait(0.8);
  EXPECT_EQ(p.container->PopsCount, 2);
  EXPECT_EQ(p.PoppedCount(), 0u);
}

TEST(PopBoard, PoppedOneCountsLikeAPop) {
  PopScene p;
  p.Make(RowBoard("Board", 2));
  p.container->PoppedOne();
  EXPECT_EQ(p.container->PopsCount, 1);
  EXPECT_FALSE(p.container->IsTurning());
  p.container->PoppedOne();
  EXPECT_TRUE(p.container->IsTurning());
  EXPECT_EQ(p.Pops(), 0u);  // counting plays nothing
}

// Drumming with several fingers: every finger pops what it lands on, overlapping taps and
// two fingers landing in one frame included; a finger resting on the board keeps no other
// from popping, and each finger slides on its own (a slide pops only for a finger that
// went down since the board's last reset).
TEST(PopBoard, EveryFingerPopsWhatItTouchesAndSlidesOver) {
  PopScene p;
  p.Make(RowBoard("Board", 8));
  engine::PointerDevice& d = p.Device();
  d.PushFingerDown(10, p.At(0));  // two fingers landing at once
  d.PushFingerDown(11, p.At(1));
  p.game.Frames(1);
  d.PushFingerDown(12, p.At(2));  // a third while both rest
  d.PushFingerUp(10, p.At(0));
  p.game.Frames(1);
  d.PushFingerDown(10, p.At(3));  // overlapping taps
  d.PushFingerUp(11, p.At(1));
  d.PushFingerUp(12, p.At(2));
  d.PushFingerUp(10, p.At(3));
  p.game.Frames(1);
  EXPECT_EQ(p.PoppedCount(), 4u);
  EXPECT_EQ(p.Pops(), 4u);

  // One finger rests outside the bubbles; another presses outside and slides across two,
  // one sample per bubble; the resting finger then slides too.
  d.PushFingerDown(20, PopScene::Outside());
  d.PushFingerDown(21, p.At(4) - engine::Vec2{0.0f, 192.0f});  // a unit below bubble 4
  p.game.Frames(1);
  d.PushFingerMove(21, p.At(4));
  p.game.Frames(1);
  d.PushFingerMove(21, p.At(5));
  p.game.Frames(1);
  EXPECT_EQ(p.PoppedCount(), 6u);
  d.PushFingerMove(20, p.At(6));
  p.game.Frames(1);
  EXPECT_EQ(p.PoppedCount(), 7u);
  d.PushFingerUp(20, p.At(6));
  d.PushFingerUp(21, p.At(5));
  p.game.Frames(1);
  EXPECT_FALSE(p.bubbles[7]->ShouldPop);
  EXPECT_EQ(p.Pops(), 7u);
}

}  // namespace
}  // namespace toyswap

#include <gtest/gtest.h>

#include <cmath>

#include "TweenFixture.h"
#include "platform/scene/Component.h"

namespace engine::tween_testing {
namespace {

TEST_F(TweenTest, EasesAtKnownPoints) {
  struct Case {
    Ease ease;
    float at;
    float expected;  // of a tween 0 -> 10 over 1 s
  };
  const Case cases[] = {
      {Ease::OutQuad, 0.25f, 4.375f}, {Ease::OutQuad, 0.5f, 7.5f}, {Ease::OutQuad, 1.0f, 10.0f},
      {Ease::Linear, 0.25f, 2.5f},    {Ease::InQuad, 0.5f, 2.5f},  {Ease::InOutQuad, 0.25f, 1.25f},
      {Ease::OutCubic, 0.5f, 8.75f},  {Ease::InSine, 1.0f, 10.0f}, {Ease::OutBounce, 1.0f, 10.0f},
  };
  for (const Case& c : cases) {
    float v = 0.0f;
    Tween t = Value(v, 10.0f, 1.0f);
    if (c.ease != Ease::OutQuad) t.SetEase(c.ease);  // OutQuad is what no ease means
    tweens.Update(c.at);
    EXPECT_NEAR(v, c.expected, 1e-5f) << "ease " << static_cast<int>(c.ease) << " at " << c.at;
    t.Kill();  // `v` goes out of scope
  }
}

TEST_F(TweenTest, StartsOnTheNextUpdateAndReadsItsStartThen) {
  int reads = 0;
  float v = 1.0f;
  Tween t = tweens.TweenFloat(
      nullptr,
      [&] {
        ++reads;
        return v;
      },
      [&](float x) { v = x; }, 3.0f, 1.0f);
  t.SetEase(Ease::Linear);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_EQ(reads, 0);
  v = 2.0f;  // changed before the first update: this is where it starts
  tweens.Update(0.5f);
  EXPECT_EQ(reads, 1);
  EXPECT_FLOAT_EQ(v, 2.5f);
  tweens.Update(0.5f);
  EXPECT_EQ(reads, 1);
  EXPECT_FLOAT_EQ(v, 3.0f);
  EXPECT_FALSE(t.IsPlaying());
}

TEST_F(TweenTest, ZeroOrNegativeDurationLandsOnTheFirstUpdate) {
  for (const float d : {0.0f, -1.0f}) {
    float v = 0.0f;
    Tween t = Value(v, 5.0f, d).OnComplete(Note("done"));
    EXPECT_FLOAT_EQ(v, 0.0f);
    tweens.Update(0.0f);
    EXPECT_FLOAT_EQ(v, 5.0f);
    EXPECT_FALSE(t.IsPlaying());
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"done", "done"}));
}

TEST_F(TweenTest, DelayWaitsThenStartsFromTheValueThen) {
  float v = 0.0f;
  Value(v, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.25f);
  tweens.Update(0.125f);
  v = 4.0f;  // moved by someone else during the delay
  tweens.Update(0.125f);
  EXPECT_FLOAT_EQ(v, 4.0f);  // the delay ran out exactly: started, at its start
  tweens.Update(0.5f);
  EXPECT_FLOAT_EQ(v, 7.0f);
  // Leftover time past the delay counts.
  float w = 0.0f;
  Value(w, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.25f);
  tweens.Update(0.75f);
  EXPECT_FLOAT_EQ(w, 5.0f);
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
  struct Case {
    LoopType type;
    int loops;
    float at;
    float expected;  // linear 0 -> 10 over 1 s
  };
  const Case cases[] = {
      {LoopType::Restart, 3, 1.25f, 2.5f},  // second loop from the first start, not from 10
      {LoopType::Restart, 3, 3.0f, 10.0f},  // last loop ends on the end value
      {LoopType::Yoyo, 2, 0.5f, 5.0f},      //
      {LoopType::Yoyo, 2, 1.25f, 7.5f},     // odd loop runs back: E((d - t) / d)
      {LoopType::Yoyo, 2, 2.0f, 0.0f},      // an even count ends at the start
      {LoopType::Yoyo, 3, 3.0f, 10.0f},     //
      {LoopType::Yoyo, -1, 9.25f, 7.5f},    // forever: loop 9 is odd
  };
  for (const Case& c : cases) {
    float v = 0.0f;
    Tween t = Value(v, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    // Small frames, so that every loop boundary is crossed by an ordinary update.
    for (float time = 0.0f; time < c.at - 1e-4f; time += 0.125f)
      tweens.Update(0.125f);
    EXPECT_NEAR(v, c.expected, 1e-4f)
        << "loops " << c.loops << " type " << static_cast<int>(c.type) << " at " << c.at;
    EXPECT_EQ(t.IsPlaying(), c.loops < 0 || c.at < static_cast<float>(c.loops));
    t.Kill();  // `v` goes out of scope
  }
  // The yoyo's backward half keeps the tween's own ease: out-quad at 1.25 s is E(0.75).
  float v = 0.0f;
  Value(v, 10.0f, 1.0f).SetLoops(2, LoopType::Yoyo);
  tweens.Update(1.25f);
  EXPECT_FLOAT_EQ(v, 9.375f);
}

TEST_F(TweenTest, LeftoverTimeCarriesOverALoopBoundary) {
  float v = 0.0f;
  Value(v, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1);
  tweens.Update(0.75f);
  tweens.Update(0.5f);  // 1.25 s in: a quarter into the second loop
  EXPECT_FLOAT_EQ(v, 2.5f);
}

TEST_F(TweenTest, RotationGoesTheShortWayUnlessAskedNotTo) {
  struct Case {
    float start;
    float end;
    RotateMode mode;
    float half;  // at half time, linear
    float final;
  };
  const Case cases[] = {
      {0, 90, RotateMode::Fast, 45, 90},
      {0, 270, RotateMode::Fast, -45, -90},   // 270 the long way is -90 the short way
      {350, 10, RotateMode::Fast, 360, 370},  // through 360, not back through 180
      {-90, 0, RotateMode::Fast, 315, 360},   // the start is normalised to 270 first
      {0, -1, RotateMode::Fast, -0.5f, -1},
      {10, 370, RotateMode::Fast, 10, 10},  // the end is taken modulo 360: no turn
      {0, 720, RotateMode::FastBeyond360, 360, 720},
      {350, 10, RotateMode::FastBeyond360, 180, 10},
  };
  for (const Case& c : cases) {
    GameObject* o = scene.CreateObject("spinner");
    o->SetLocalEuler({0, 0, c.start});
    Tween t = TweenLocalRotate(o, {0, 0, c.end}, 1.0f, c.mode).SetEase(Ease::Linear);
    tweens.Update(0.5f);
    EXPECT_NEAR(o->LocalEuler().z, c.half, 1e-4f) << c.start << " -> " << c.end;
    tweens.Update(0.5f);
    EXPECT_NEAR(o->LocalEuler().z, c.final, 1e-4f) << c.start << " -> " << c.end;
    EXPECT_FALSE(t.IsPlaying());
  }
}

TEST_F(TweenTest, SnappingRoundsEveryWrittenComponentHalvesToEven) {
  GameObject* o = scene.CreateObject("o");
  TweenLocalMove(o, {5.0f, 3.0f, 0.6f}, 1.0f).SetEase(Ease::Linear).SetSnapping(true);
  tweens.Update(0.5f);
  EXPECT_EQ(o->LocalPosition(), (Vec3{2.0f, 2.0f, 0.0f}));  // 2.5, 1.5, 0.3
  GameObject* plain = scene.CreateObject("plain");
  TweenLocalMove(plain, {5.0f, 3.0f, 0.6f}, 1.0f).SetEase(Ease::Linear);
  tweens.Update(0.5f);
  EXPECT_THAT(plain->LocalPosition(), Near3(Vec3{2.5f, 1.5f, 0.3f}, 1e-6f));
}

TEST_F(TweenTest, OneCoordinateTweensComposeAndLeaveTheRestLive) {
  GameObject* parent = scene.CreateObject("parent");
  parent->SetLocalPosition({10, 0, 0});
  GameObject* o = scene.CreateObject("o", parent);
  o->SetLocalPosition({1, 1, 7});
  TweenMoveX(o, 15.0f, 1.0f).SetEase(Ease::Linear);  // world x: 11 -> 15
  TweenLocalMoveY(o, 3.0f, 1.0f).SetEase(Ease::Linear);
  tweens.Update(0.5f);
  EXPECT_THAT(o->LocalPosition(), Near3(Vec3{3, 2, 7}, 1e-5f));
  o->SetLocalPosition({o->LocalPosition().x, o->LocalPosition().y, -4});  // z moved meanwhile
  tweens.Update(0.5f);
  EXPECT_THAT(o->Position(), Near3(Vec3{15, 3, -4}, 1e-5f));

  GameObject* board = scene.CreateObject("board");
  board->SetLocalScale({2, 3, 1});
  TweenScaleX(board, -2.0f, 1.0f);
  tweens.Update(1.0f);
  EXPECT_EQ(board->LocalScale(), (Vec3{-2, 3, 1}));
}

TEST_F(TweenTest, AlphaTweenWritesOnlyTheAlpha) {
  Color c{0.2f, 0.4f, 0.6f, 0.0f};
  tweens
      .TweenColorAlpha(
          nullptr, [&] { return c; }, [&](Color v) { c = v; }, 0.7f, 0.4f)
      .SetEase(Ease::Linear);
  tweens.Update(0.2f);
  c.r = 1.0f;  // someone recolours the image mid-fade
  tweens.Update(0.2f);
  EXPECT_EQ(c, (Color{1.0f, 0.4f, 0.6f, 0.7f}));
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
  struct Case {
    const char* name;
    bool complete;
    int loops;
    float expected;
    bool actionRan;
  };
  const Case cases[] = {
      {"kill", false, 1, 5.0f, false},
      {"kill-complete", true, 1, 10.0f, true},
      {"kill-complete-yoyo-even", true, 2, 0.0f, true},  // the end of an even yoyo is its start
      {"kill-complete-forever", true, -1, 5.0f, false},  // no end to jump to: a plain kill
  };
  for (const Case& c : cases) {
    journal.clear();
    float v = 0.0f;
    Tween t = Value(v, 10.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .SetLoops(c.loops, LoopType::Yoyo)
                  .OnComplete(Note("done"));
    tweens.Update(0.5f);
    t.Kill(c.complete);
    EXPECT_FALSE(t.IsPlaying()) << c.name;
    tweens.Update(0.5f);
    EXPECT_FLOAT_EQ(v, c.expected) << c.name;
    EXPECT_EQ(journal.size(), c.actionRan ? 1u : 0u) << c.name;
  }
  // Killed with completing before it ever started: it reads its start and lands.
  float w = 3.0f;
  Value(w, 8.0f, 1.0f).OnComplete(Note("early")).Kill(true);
  EXPECT_FLOAT_EQ(w, 8.0f);
  EXPECT_EQ(journal.back(), "early");
  EXPECT_EQ(tweens.LiveCount(), 0u);
}

TEST_F(TweenTest, CompletionActionsRunInCreationOrderAndSeeTheTweenStillPlaying) {
  float a = 0.0f, b = 0.0f;
  Tween first;
  first = Value(a, 1.0f, 0.5f).OnComplete([&] {
    journal.push_back(first.IsPlaying() ? "a playing" : "a stopped");
    journal.push_back("a=" + std::to_string(static_cast<int>(a)));
  });
  Value(b, 1.0f, 0.25f).OnComplete(Note("b"));
  tweens.Update(1.0f);
  EXPECT_EQ(journal, (std::vector<std::string>{"a playing", "a=1", "b"}));
  EXPECT_FALSE(first.IsPlaying());
}

TEST_F(TweenTest, TweenMadeInACompletionActionStartsOnTheNextUpdate) {
  float a = 0.0f, b = 0.0f;
  int reads = 0;
  Value(a, 1.0f, 0.25f).OnComplete([&] {
    tweens
        .TweenFloat(
            nullptr,
            [&] {
              ++reads;
              return b;
            },
            [&](float v) { b = v; }, 4.0f, 1.0f)
        .SetEase(Ease::Linear);
  });
  EXPECT_EQ(tweens.LiveCount(), 1u);
  tweens.Update(0.25f);  // a completes, b is made
  EXPECT_EQ(reads, 0);
  EXPECT_FLOAT_EQ(b, 0.0f);
  EXPECT_EQ(tweens.LiveCount(), 1u);
  tweens.Update(0.25f);  // b's first update: a whole frame's worth
  EXPECT_EQ(reads, 1);
  EXPECT_FLOAT_EQ(b, 1.0f);
}

TEST_F(TweenTest, TargetDestroyedMidTweenDiesSilently) {
  struct Probe : Component {};
  GameObject* o = scene.CreateObject("o");
  auto* probe = scene.CreateObject("p")->AddComponent<Probe>();
  float alpha = 0.0f;
  Tween move = TweenMove(o, {4, 0, 0}, 1.0f).OnComplete(Note("move"));
  Tween fade =
      tweens
          .TweenFloat(
              Ref<Probe>(probe), [&] { return alpha; }, [&](float v) { alpha = v; }, 1.0f, 1.0f)
          .OnComplete(Note("fade"));
  scene.Step(0.25f);
  EXPECT_EQ(tweens.LiveCount(), 2u);
  const float alphaThen = alpha;
  scene.Destroy(o);
  scene.Destroy(probe);
  // Made for an object that is already destroyed (not yet freed): nothing at all.
  EXPECT_TRUE(TweenMove(o, {1, 1, 1}, 1.0f).IsEmpty());
  scene.Step(0.25f);
  scene.Step(1.0f);
  EXPECT_FALSE(move.IsPlaying());
  EXPECT_FALSE(fade.IsPlaying());
  EXPECT_FLOAT_EQ(alpha, alphaThen);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(tweens.LiveCount(), 0u);
}

TEST_F(TweenTest, StaleHandlesAreHarmless) {
  float a = 0.0f, b = 0.0f;
  Tween old = Value(a, 1.0f, 0.25f);
  Tween copy = old;
  tweens.Update(0.25f);
  EXPECT_FALSE(old.IsPlaying());
  EXPECT_FALSE(old.IsEmpty());
  Tween fresh = Value(b, 2.0f, 1.0f).SetEase(Ease::Linear);  // takes the freed slot
  tweens.Update(0.0f);
  copy.SetEase(Ease::InQuad).SetLoops(5).OnComplete(Note("old")).Kill(true);
  old.Play().Kill();
  EXPECT_EQ(old.Duration(), 0.0f);
  EXPECT_TRUE(fresh.IsPlaying());
  tweens.Update(0.5f);
  EXPECT_FLOAT_EQ(b, 1.0f);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(Tween{}.IsPlaying());
  Tween{}.Kill(true);
}

TEST(TweenLifetime, HandlesOutliveTheirScene) {
  Tween t;
  Sequence s;
  {
    Scene scene;
    GameObject* o = scene.CreateObject("o");
    t = TweenMove(o, {1, 2, 3}, 1.0f);
    s = Sequence::Create(scene).Append(TweenScale(o, Vec3::One() * 2.0f, 1.0f));
    scene.Step(0.1f);
    EXPECT_TRUE(t.IsPlaying());
  }
  EXPECT_FALSE(t.IsPlaying());
  t.Kill(true);
  s.AppendInterval(1.0f).Kill();
  EXPECT_FALSE(s.IsPlaying());
}

TEST_F(TweenTest, RunsInTheScenesTweenPhase) {
  // Components' frames run before the tween phase: a tween made in OnFrame is advanced in
  // the same frame, by that frame's dt.
  struct Mover : Component {
    Tween made;
    void OnFrame(float) override {
      if (made.IsEmpty()) made = TweenLocalMoveX(Object(), 6.0f, 0.5f).SetEase(Ease::Linear);
    }
  };
  GameObject* o = scene.CreateObject("o");
  Mover* m = o->AddComponent<Mover>();
  scene.Step(0.25f);
  EXPECT_FLOAT_EQ(o->LocalPosition().x, 3.0f);
  scene.Step(0.25f);
  EXPECT_FLOAT_EQ(o->LocalPosition().x, 6.0f);
  EXPECT_FALSE(m->made.IsPlaying());
}

// What ends by itself, against the endless idle loops: the window draws less often while
// only those run.
TEST_F(TweenTest, CountsWhatEndsApartFromTheEndlessLoops) {
  float pulse = 0.0f, move = 0.0f, wait = 0.0f, a = 0.0f, b = 0.0f;
  Value(pulse, 1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo);
  tweens.NewSequence().Append(Value(a, 1.0f, 0.2f)).Append(Value(b, 1.0f, 0.2f)).SetLoops(-1);
  tweens.Update(0.1f);
  EXPECT_EQ(tweens.EndingCount(), 0u);
  Value(move, 1.0f, 0.5f);
  Value(wait, 1.0f, 0.2f).SetDelay(1.0f);
  EXPECT_EQ(tweens.EndingCount(), 2u) << "counted from the moment they are made";
  tweens.Update(0.1f);
  EXPECT_EQ(tweens.EndingCount(), 2u) << "a delayed tween counts while it waits";
  tweens.Update(0.5f);
  EXPECT_EQ(tweens.EndingCount(), 1u);
  tweens.Update(1.0f);
  EXPECT_EQ(tweens.EndingCount(), 0u);
  EXPECT_EQ(tweens.LiveCount(), 2u);
}

}  // namespace
}  // namespace engine::tween_testing

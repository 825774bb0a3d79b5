#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "TweenFixture.h"
#include "platform/core/Log.h"

namespace engine::tween_testing {
namespace {

constexpr float kStep = 0.125f;  // exact in binary: every boundary below lands on a frame

// Builds sequences of linear float tweens into slots that note the time their start was
// read; the table checks where each item was placed and how long the whole is.
TEST_F(TweenTest, SequenceLayout) {
  struct Slot {
    float value = 0.0f;
    double startedAt = -1.0;
  };
  struct Case {
    const char* name;
    std::function<void(Sequence&, std::function<Tween(int, float)>)> build;
    float duration;
    std::vector<double> starts;
  };
  const Case cases[] = {
      {"append",
       [](Sequence& s, auto t) { s.Append(t(0, 0.5f)).Append(t(1, 0.25f)); },
       0.75f,
       {0.0, 0.5}},
      {"join",
       [](Sequence& s, auto t) { s.Append(t(0, 0.5f)).Join(t(1, 0.25f)); },
       0.5f,
       {0.0, 0.0}},
      {"join after an interval",
       [](Sequence& s, auto t) { s.Append(t(0, 0.5f)).AppendInterval(0.25f).Join(t(1, 0.5f)); },
       1.0f,
       {0.0, 0.5}},
      {"join after a callback",
       [](Sequence& s, auto t) { s.Append(t(0, 0.5f)).AppendCallback({}).Join(t(1, 0.25f)); },
       0.75f,
       {0.0, 0.5}},
      {"insert overlapping",
       [](Sequence& s, auto t) { s.Append(t(0, 0.5f)).Insert(0.25f, t(1, 0.5f)); },
       0.75f,
       {0.0, 0.25}},
      {"join after insert",
       [](Sequence& s, auto t) {
         s.Append(t(0, 0.5f)).Insert(0.25f, t(1, 0.125f)).Join(t(2, 0.125f)).Append(t(3, 0.25f));
       },
       0.75f,
       {0.0, 0.25, 0.25, 0.5}},
      {"insert past the end",
       [](Sequence& s, auto t) { s.Insert(1.0f, t(0, 0.25f)); },
       1.25f,
       {1.0}},
      {"callback past the end",
       [](Sequence& s, auto t) { s.Append(t(0, 0.25f)).InsertCallback(0.75f, {}); },
       0.75f,
       {0.0}},
      {"loops take their room",
       [](Sequence& s, auto t) { s.Append(t(0, 0.25f).SetLoops(2)).Append(t(1, 0.25f)); },
       0.75f,
       {0.0, 0.5}},
      {"a forever loop plays once",
       [](Sequence& s, auto t) { s.Append(t(0, 0.25f).SetLoops(-1)).Append(t(1, 0.25f)); },
       0.5f,
       {0.0, 0.25}},
  };
  for (const Case& c : cases) {
    std::array<Slot, 4> slots{};
    double clock = 0.0;
    const auto make = [&](int i, float d) {
      Slot& slot = slots[static_cast<std::size_t>(i)];
      return tweens
          .TweenFloat(
              nullptr,
              [&slot, &clock] {
                slot.startedAt = clock;
                return slot.value;
              },
              [&slot](float v) { slot.value = v; }, 1.0f, d)
          .SetEase(Ease::Linear);
    };
    Sequence seq = tweens.NewSequence();
    c.build(seq, make);
    EXPECT_FLOAT_EQ(seq.Duration(), c.duration) << c.name;
    while (seq.IsPlaying()) {
      clock += kStep;
      tweens.Update(kStep);
    }
    EXPECT_NEAR(clock, c.duration, 1e-9) << c.name << ": completes with its last item";
    for (std::size_t i = 0; i < c.starts.size(); ++i) {
      // A start at 0 is read in the first update; any other when the clock reaches it.
      const double expected = c.starts[i] == 0.0 ? kStep : c.starts[i];
      EXPECT_NEAR(slots[i].startedAt, expected, 1e-9) << c.name << " item " << i;
      EXPECT_FLOAT_EQ(slots[i].value, 1.0f) << c.name << " item " << i;
    }
  }
}

TEST_F(TweenTest, CallbacksAtTimeZeroFireOnTheFirstUpdate) {
  Sequence seq = tweens.NewSequence();
  float v = 0.0f;
  seq.AppendCallback(Note("append@0"))
      .Append(Value(v, 1.0f, 0.5f).OnComplete(Note("tween")))
      .InsertCallback(0.0f, Note("insert@0"))
      .OnComplete(Note("seq"));
  EXPECT_TRUE(journal.empty());  // nothing runs before the engine's first update
  tweens.Update(0.0f);
  EXPECT_EQ(journal, (std::vector<std::string>{"append@0", "insert@0"}));
  tweens.Update(0.0f);  // time 0 is taken in once
  EXPECT_EQ(journal.size(), 2u);
  tweens.Update(0.5f);
  EXPECT_EQ(journal, (std::vector<std::string>{"append@0", "insert@0", "tween", "seq"}));
}

TEST_F(TweenTest, OneLongFrameStillRunsEveryChildToItsEndInOrder) {
  GameObject* hand = scene.CreateObject("hand");
  float a = 0.0f;
  Sequence seq = tweens.NewSequence();
  seq.Append(TweenMove(hand, {0, -0.8f, 0}, 0.4f).OnComplete(Note("move")))
      .AppendCallback(Note("callback"))
      .Append(PunchScale(hand, {0.1f, 0.1f, 0.1f}, 0.6f).OnComplete(Note("punch")))
      .Join(Value(a, 2.0f, 0.25f).OnComplete(Note("joined")))
      .OnComplete(Note("seq"));
  tweens.Update(5.0f);
  EXPECT_EQ(journal, (std::vector<std::string>{"move", "callback", "punch", "joined", "seq"}));
  EXPECT_EQ(hand->Position(), (Vec3{0, -0.8f, 0}));
  EXPECT_EQ(hand->LocalScale(), Vec3::One());
  EXPECT_FLOAT_EQ(a, 2.0f);
  EXPECT_FALSE(seq.IsPlaying());
}

TEST_F(TweenTest, CompletionOrderWithinOneFrame) {
  // A child, a callback and the sequence all end in the same frame, beside a lone tween
  // made before the sequence and one made after it.
  float a = 0.0f, b = 0.0f, c = 0.0f;
  Value(a, 1.0f, 0.5f).OnComplete(Note("lone before"));
  Sequence seq = tweens.NewSequence();
  seq.Append(Value(b, 1.0f, 0.5f).OnComplete(Note("child")))
      .AppendCallback(Note("callback"))
      .OnComplete(Note("seq"));
  Value(c, 1.0f, 0.5f).OnComplete(Note("lone after"));
  tweens.Update(0.25f);
  EXPECT_TRUE(journal.empty());
  tweens.Update(0.25f);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"lone before", "child", "callback", "seq", "lone after"}));
}

TEST_F(TweenTest, RestartLoopPutsChildrenBackToTheirFirstStartValues) {
  // The arrow hint: x to -45, then to -120, forever; each cycle jumps back to where x stood
  // when the sequence first started, even if something moved it since.
  GameObject* arrow = scene.CreateObject("arrow");
  arrow->SetLocalPosition({10, 5, 0});
  Sequence seq = tweens.NewSequence();
  seq.Append(TweenLocalMoveX(arrow, -45.0f, 0.5f).SetEase(Ease::Linear))
      .Append(TweenLocalMoveX(arrow, -120.0f, 0.5f).SetEase(Ease::Linear))
      .AppendCallback(Note("end of cycle"))
      .InsertCallback(0.0f, Note("start of cycle"))
      .SetLoops(-1, LoopType::Restart);
  const auto x = [&] { return arrow->LocalPosition().x; };
  tweens.Update(0.25f);
  EXPECT_FLOAT_EQ(x(), -17.5f);
  arrow->SetLocalPosition({99, 5, 0});  // not re-read by the next cycle
  tweens.Update(0.5f);
  EXPECT_FLOAT_EQ(x(), -82.5f);
  tweens.Update(0.25f);  // lands exactly on the boundary: finished, then rewound
  EXPECT_FLOAT_EQ(x(), 10.0f);
  tweens.Update(0.75f);  // a half-way through the second child, from its captured -45
  EXPECT_FLOAT_EQ(x(), -82.5f);
  tweens.Update(0.5f);  // across the boundary: the leftover 0.25 s counts in cycle three
  EXPECT_FLOAT_EQ(x(), -17.5f);
  EXPECT_EQ(journal, (std::vector<std::string>{"start of cycle", "end of cycle", "start of cycle",
                                               "end of cycle", "start of cycle"}));
  EXPECT_TRUE(seq.IsPlaying());
}

TEST_F(TweenTest, RestartLoopRunsChildrenCompletionsEveryCycle) {
  float v = 0.0f;
  Sequence seq = tweens.NewSequence();
  seq.Append(Value(v, 1.0f, 0.25f).OnComplete(Note("child")))
      .AppendInterval(0.25f)
      .SetLoops(3)
      .OnComplete(Note("seq"));
  for (int i = 0; i < 6; ++i)
    tweens.Update(0.25f);
  EXPECT_EQ(journal, (std::vector<std::string>{"child", "child", "child", "seq"}));
}

TEST_F(TweenTest, YoyoSequenceRunsBackwardCallbacksIncluded) {
  float v = 0.0f;
  Sequence seq = tweens.NewSequence();
  seq.AppendCallback(Note("A"))
      .Append(Value(v, 10.0f, 1.0f).SetEase(Ease::Linear))
      .AppendCallback(Note("B"))
      .Append(Value(v, 20.0f, 1.0f).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete(Note("seq"));
  struct Probe {
    float dt;
    float value;
    std::size_t notes;
  };
  const Probe probes[] = {
      {0.5f, 5, 1},   // A at the first update
      {1.0f, 15, 2},  // B passed at 1.0
      {1.0f, 15, 2},  // end of the forward pass (20) and 0.5 s back
      {1.0f, 5, 3},   // B again, on the way back
      {0.5f, 0, 5},   // A at 0, then the sequence ends where it began
  };
  for (const Probe& p : probes) {
    tweens.Update(p.dt);
    EXPECT_FLOAT_EQ(v, p.value);
    EXPECT_EQ(journal.size(), p.notes);
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"A", "B", "B", "A", "seq"}));
}

TEST_F(TweenTest, SequenceEaseWarpsTheClockChildrenKeepTheirs) {
  float lin = 0.0f, quad = 0.0f;
  Sequence seq = tweens.NewSequence();
  seq.Append(Value(lin, 10.0f, 1.0f).SetEase(Ease::Linear))
      .Join(Value(quad, 10.0f, 1.0f))
      .SetEase(Ease::OutQuad);
  tweens.Update(0.5f);  // children see 0.75 s
  EXPECT_FLOAT_EQ(lin, 7.5f);
  EXPECT_FLOAT_EQ(quad, 10.0f * 0.75f * 1.25f);
}

TEST_F(TweenTest, KillingASequence) {
  struct Case {
    const char* name;
    bool complete;
    float a, b;
    std::vector<std::string> notes;
  };
  const Case cases[] = {
      {"kill", false, 0.5f, 0.0f, {}},
      // Children's completions and the sequence's run; timeline callbacks do not.
      {"kill-complete", true, 1.0f, 3.0f, {"a", "b", "seq"}},
  };
  for (const Case& c : cases) {
    journal.clear();
    float a = 0.0f, b = 0.0f;
    Sequence seq = tweens.NewSequence();
    seq.Append(Value(a, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete(Note("a")))
        .AppendCallback(Note("callback"))
        .Append(Value(b, 3.0f, 1.0f).OnComplete(Note("b")))
        .OnComplete(Note("seq"));
    tweens.Update(0.5f);
    seq.Kill(c.complete);
    seq.Kill(true);  // a second kill of any kind does nothing
    tweens.Update(2.0f);
    EXPECT_FLOAT_EQ(a, c.a) << c.name;
    EXPECT_FLOAT_EQ(b, c.b) << c.name;
    EXPECT_EQ(journal, c.notes) << c.name;
    EXPECT_FALSE(seq.IsPlaying()) << c.name;
  }
  EXPECT_EQ(tweens.LiveCount(), 0u);
}

TEST_F(TweenTest, KillFromInsideItsOwnTimelineStopsAtOnce) {
  float a = 0.0f, b = 0.0f;
  Sequence seq = tweens.NewSequence();
  seq.Append(Value(a, 1.0f, 0.25f))
      .AppendCallback([&] { seq.Kill(); })
      .Append(Value(b, 1.0f, 0.25f).OnComplete(Note("b")))
      .OnComplete(Note("seq"));
  tweens.Update(1.0f);
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_FLOAT_EQ(b, 0.0f);
  EXPECT_TRUE(journal.empty());
}

TEST_F(TweenTest, DestroyedTargetsInsideASequence) {
  // A child whose object is destroyed drops out silently and the sequence goes on; a
  // sequence bound to an owner dies with it.
  GameObject* toy = scene.CreateObject("toy");
  GameObject* other = scene.CreateObject("other");
  Sequence seq = tweens.NewSequence();
  seq.Append(TweenLocalMoveX(toy, 5.0f, 0.5f).OnComplete(Note("toy")))
      .Join(TweenLocalMoveX(other, 5.0f, 0.5f).OnComplete(Note("other")))
      .OnComplete(Note("seq"));
  GameObject* owner = scene.CreateObject("owner");
  Sequence bound = tweens.NewSequence();
  bound.Append(TweenLocalMoveY(other, 2.0f, 0.5f).OnComplete(Note("bound child")))
      .OnComplete(Note("bound"))
      .BindTo(owner);
  scene.Step(0.25f);
  scene.Destroy(toy);
  scene.Destroy(owner);
  scene.Step(0.25f);
  EXPECT_EQ(journal, (std::vector<std::string>{"other", "seq"}));
  EXPECT_FALSE(bound.IsPlaying());
  EXPECT_EQ(tweens.LiveCount(), 0u);
}

TEST_F(TweenTest, EmptySequenceAndZeroLengthSteps) {
  Sequence empty = tweens.NewSequence().OnComplete(Note("empty"));
  tweens.Update(0.0f);
  EXPECT_EQ(journal, std::vector<std::string>{"empty"});
  EXPECT_FALSE(empty.IsPlaying());

  // The fade: alpha set to 0 in no time (then the overlay is shown), up to 1 over 0.25 s.
  journal.clear();
  float alpha = 0.6f;
  Sequence fade = tweens.NewSequence();
  fade.Append(Value(alpha, 0.0f, 0.0f).OnComplete(Note("shown")))
      .Append(Value(alpha, 1.0f, 0.25f).OnComplete(Note("black")));
  tweens.Update(kStep);
  EXPECT_EQ(journal, std::vector<std::string>{"shown"});
  EXPECT_FLOAT_EQ(alpha, 0.75f);  // from 0, not from 0.6: the second read came after
  tweens.Update(kStep);
  EXPECT_EQ(journal, (std::vector<std::string>{"shown", "black"}));
}

TEST_F(TweenTest, NestedSequences) {
  float x = 0.0f, y = 0.0f;
  Sequence inner = tweens.NewSequence();
  inner.Append(Value(x, 4.0f, 0.5f).SetEase(Ease::Linear).OnComplete(Note("x")))
      .OnComplete(Note("inner"));
  Sequence outer = tweens.NewSequence();
  outer.Append(Value(y, 2.0f, 0.5f).SetEase(Ease::Linear))
      .Append(inner)
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete(Note("outer"));
  EXPECT_EQ(tweens.LiveCount(), 1u);
  EXPECT_TRUE(inner.IsPlaying());
  inner.Kill();  // the outer sequence drives it: ignored
  tweens.Update(0.75f);
  EXPECT_FLOAT_EQ(x, 2.0f);
  tweens.Update(0.5f);  // forward to 1.0 (inner done), back to 0.75
  EXPECT_FLOAT_EQ(x, 2.0f);
  EXPECT_EQ(journal, (std::vector<std::string>{"x", "inner"}));
  tweens.Update(0.75f);
  EXPECT_FLOAT_EQ(x, 0.0f);
  EXPECT_FLOAT_EQ(y, 0.0f);
  EXPECT_EQ(journal.back(), "outer");
  EXPECT_FALSE(inner.IsPlaying());
}

TEST_F(TweenTest, PlacingIsForFreshTweensAndUnstartedSequences) {
  ScopedLogCapture log;
  Log::SetStderrEnabled(false);
  float a = 0.0f, b = 0.0f;
  Tween running = Value(a, 1.0f, 1.0f);
  tweens.Update(0.25f);
  Sequence seq = tweens.NewSequence();
  seq.Append(running);  // already running on its own: refused
  seq.Append(seq);      // itself: refused
  EXPECT_FLOAT_EQ(seq.Duration(), 0.0f);
  seq.AppendInterval(0.5f);
  tweens.Update(0.25f);
  seq.Append(Value(b, 1.0f, 1.0f));  // started: refused
  Log::SetStderrEnabled(true);
  EXPECT_EQ(log.Count("tween:"), 3);
  EXPECT_FLOAT_EQ(seq.Duration(), 0.5f);
  EXPECT_TRUE(running.IsPlaying());
  EXPECT_EQ(tweens.LiveCount(), 3u);  // running, seq and the refused fresh tween
}

TEST_F(TweenTest, ManyLoopingSequencesOutliveTheirObjects) {
  // Enough records to fill several of the pool's chunks; once the objects are gone every
  // child drops out and the endless sequences keep their (empty) time.
  std::vector<GameObject*> objects;
  for (int i = 0; i < 300; ++i) {
    GameObject* o = scene.CreateObject("o");
    objects.push_back(o);
    Sequence s = tweens.NewSequence();
    s.Append(TweenLocalMoveX(o, 1.0f, 0.2f))
        .Append(TweenScale(o, {2, 2, 2}, 0.2f))
        .AppendInterval(0.1f)
        .Append(PunchScale(o, {0.1f, 0.1f, 0.1f}, 0.3f))
        .Append(TweenLocalRotate(o, {0, 0, 90}, 0.2f))
        .SetLoops(-1);
  }
  EXPECT_EQ(tweens.LiveCount(), 300u);
  for (int i = 0; i < 120; ++i)
    tweens.Update(1.0f / 60.0f);
  EXPECT_EQ(tweens.LiveCount(), 300u);
  for (GameObject* o : objects)
    scene.Destroy(o);
  scene.Step(0.0f);
  EXPECT_EQ(tweens.LiveCount(), 300u);  // sequences of no one: their children drop out
}

}  // namespace
}  // namespace engine::tween_testing

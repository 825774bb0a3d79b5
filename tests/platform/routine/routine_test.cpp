#include "platform/routine/Routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "support/HeadlessGame.h"

namespace engine {
namespace {

using testing_support::HeadlessGame;

struct Owner : Component {};

// Notes the frame number at each step it reaches.
Routine Stepper(Scene& s, std::vector<std::uint64_t>& at, int steps, float wait) {
  for (int i = 0; i < steps; ++i) {
    at.push_back(s.FrameCount());
    co_await WaitSeconds{wait};
  }
  at.push_back(s.FrameCount());
}

TEST(Routine, FirstPassRunsInsideStart) {
  HeadlessGame game;
  Scene& s = game.GetScene();
  auto* owner = s.CreateObject("o")->AddComponent<Owner>();
  std::vector<std::uint64_t> at;
  const RoutineHandle h = owner->StartRoutine(Stepper(s, at, 1, 0.5f));
  EXPECT_EQ(at, (std::vector<std::uint64_t>{0}));
  EXPECT_TRUE(s.Routines().IsRunning(h));
}

TEST(Routine, WaitsAreGameTimeAndCarryTheirOvershoot) {
  // Waits of 0.08 s at 60 frames per second: the n-th step is due at n * 0.08 s, so the
  // fifth lands in frame ceil(0.32 * 60) = 20.
  HeadlessGame game;
  Scene& s = game.GetScene();
  auto* owner = s.CreateObject("o")->AddComponent<Owner>();
  std::vector<std::uint64_t> at;
  owner->StartRoutine(Stepper(s, at, 4, 0.08f));
  game.Frames(30);
  EXPECT_EQ(at, (std::vector<std::uint64_t>{0, 5, 10, 15, 20}));

  // Frames of 0.2 s and waits of 0.25 s: carried over, the three waits end at 0.25, 0.5
  // and 0.75 s (frames 2, 3, 4); a pace that dropped the overshoot would need frame 6.
  Scene coarse;
  std::vector<std::uint64_t> steps;
  coarse.Routines().Start(Stepper(coarse, steps, 3, 0.25f));
  for (int i = 0; i < 8; ++i)
    coarse.Step(0.2f);
  EXPECT_EQ(steps, (std::vector<std::uint64_t>{0, 2, 3, 4}));
}

TEST(Routine, NextFrameAndZeroWaitResumeOnTheNextFrame) {
  HeadlessGame game;
  Scene& s = game.GetScene();
  std::vector<std::uint64_t> at;
  auto body = [](Scene& sc, std::vector<std::uint64_t>& out) -> Routine {
    out.push_back(sc.FrameCount());
    co_await NextFrame{};
    out.push_back(sc.FrameCount());
    co_await WaitSeconds{0.0f};
    out.push_back(sc.FrameCount());
  };
  game.Frames(2);
  s.Routines().Start(body(s, at));
  game.Frames(3);
  EXPECT_EQ(at, (std::vector<std::uint64_t>{2, 3, 4}));
}

TEST(Routine, StoppedOrOrphanedRoutinesNeverResume) {
  HeadlessGame game;
  Scene& s = game.GetScene();
  GameObject* o = s.CreateObject("o");
  auto* owner = o->AddComponent<Owner>();
  std::vector<std::uint64_t> stopped, orphan, free;
  const RoutineHandle h1 = owner->StartRoutine(Stepper(s, stopped, 3, 0.1f));
  owner->StartRoutine(Stepper(s, orphan, 3, 0.1f));
  s.Routines().Start(Stepper(s, free, 3, 0.1f));  // owned by nobody
  owner->StopRoutine(h1);
  owner->StopRoutine(h1);  // twice is harmless
  game.Frames(1);
  s.Destroy(o);  // the owner goes: its routine ends too
  game.Frames(60);
  EXPECT_EQ(stopped.size(), 1u);
  EXPECT_EQ(orphan.size(), 1u);
  EXPECT_EQ(free.size(), 4u);
  EXPECT_EQ(s.Routines().LiveCount(), 0u);
  s.Routines().Stop(h1);  // ended long ago
  s.Routines().Stop(RoutineHandle{});
}

TEST(Routine, StartingAndStoppingFromInsideRoutines) {
  HeadlessGame game;
  Scene& s = game.GetScene();
  RoutineRunner& r = s.Routines();
  std::vector<std::string> log;
  RoutineHandle first;
  auto victim = [](std::vector<std::string>& out) -> Routine {
    out.push_back("victim runs");
    co_await NextFrame{};
    out.push_back("victim resumed");
  };
  // A routine that stops the routine that started it (still on the stack) and itself.
  auto stopper = [](RoutineRunner& run, RoutineHandle& target,
                    std::vector<std::string>& out) -> Routine {
    run.Stop(target);
    out.push_back("stopper stopped its starter");
    co_await NextFrame{};
    out.push_back("stopper resumed");
  };
  auto starter = [&](std::vector<std::string>& out) -> Routine {
    out.push_back("starter begins");
    co_await NextFrame{};
    r.Start(victim(out));
    r.Start(stopper(r, first, out));
    out.push_back("starter goes on until its wait");
    co_await NextFrame{};
    out.push_back("starter resumed");
  };
  first = r.Start(starter(log));
  game.Frames(1);
  EXPECT_FALSE(r.IsRunning(first));
  game.Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{
                     "starter begins", "victim runs", "stopper stopped its starter",
                     "starter goes on until its wait", "victim resumed", "stopper resumed"}));
  EXPECT_EQ(r.LiveCount(), 0u);
}

}  // namespace
}  // namespace engine

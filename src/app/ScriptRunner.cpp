/*
 * Carries out script commands on a live scene by stepping it in fixed frames. RunAll reads a line,
 * parses it and hands the command to Run; Run turns targets into screen points through Resolve,
 * starts gestures on the scene's PointerScript and steps frames until they have played. A failure
 * comes back as false with a text naming the line, and the first one ends the script. State lives
 * in the scene, so each command acts on what the ones before it left behind.
 */
#include "app/ScriptRunner.h"

#include <istream>
#include <ostream>

#include "app/StateDump.h"
#include "platform/ads/Ads.h"
#include "platform/core/Log.h"
#include "platform/input/PointerScript.h"
#include "platform/input/Reach.h"
#include "platform/render/HeadlessRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"

namespace toyswap {

ScriptRunner::ScriptRunner(engine::Scene& scene, std::ostream& out) : scene_(scene), out_(out) {}

// The stop flag is read before each frame, so a long run ends within one frame of it. A count of
// zero steps nothing.
void ScriptRunner::Frames(long long n) {
  for (long long i = 0; i < n && !Stopped(); ++i)
    scene_.Step(kFrame);
}

void ScriptRunner::Wait(double seconds) {
  // Whole frames, as many as it takes for the time to pass.
  const double end = scene_.Time() + seconds - 1e-9;
  // The 1e-9 taken off the end lets a clock that rounding leaves a hair short count as there,
  // instead of costing one more frame. A wait of 0 steps none.
  while (scene_.Time() < end && !Stopped())
    scene_.Step(kFrame);
}

// Idle is asked before each step, so a pointer with nothing left to play costs no frame.
void ScriptRunner::Settle() {
  engine::PointerScript& pointer = scene_.Get<engine::PointerScript>();
  // A gesture is a bounded number of frames; the cap only guards against a stuck script.
  for (int i = 0; i < 100000 && !pointer.Idle(); ++i)
    scene_.Step(kFrame);
}

// Use `at` only when this returns true: for a point it is filled in before the bounds are checked,
// so a refused point is left in it.
bool ScriptRunner::Resolve(const ScriptTarget& target, int line, engine::Vec2& at,
                           std::string* error) {
  const std::string where = "line " + std::to_string(line) + ": ";
  if (target.IsPoint()) {
    at = {static_cast<float>(target.x), static_cast<float>(target.y)};
    const engine::Vec2 size = scene_.Get<engine::Screen>().ReferenceSize();
    // The edges count as on the screen: x equal to the width passes, anything beyond it doesn't.
    if (at.x < 0 || at.y < 0 || at.x > size.x || at.y > size.y) {
      *error = where + "the point " + std::to_string(static_cast<int>(at.x)) + "," +
               std::to_string(static_cast<int>(at.y)) + " is off the screen";
      return false;
    }
    return true;
  }
  engine::GameObject* o = scene_.Find(target.path);
  if (!o) {
    *error = where + "no object matches '" + engine::Log::Printable(target.path) + "'";
    return false;
  }
  // Tested before the reach, so that an inactive object gets its own message and not one about
  // being covered or off the screen.
  if (!o->ActiveInHierarchy()) {
    *error = where + "'" + engine::Log::Printable(target.path) + "' is not active";
    return false;
  }
  // Touched as a finger would: on the screen, and not under something else.
  const engine::Reach reach = engine::ReachOf(o);
  if (!reach.reaches) {
    *error = where + reach.Problem(target.path);
    return false;
  }
  // The touch goes to the point the reach test found, which need not be the object's own position.
  at = reach.point;
  return true;
}

bool ScriptRunner::Run(const ScriptCommand& c, std::string* error) {
  using Kind = ScriptCommand::Kind;
  const std::string where = "line " + std::to_string(c.line) + ": ";
  engine::PointerScript& pointer = scene_.Get<engine::PointerScript>();
  engine::Vec2 a{}, b{};
  switch (c.kind) {
    case Kind::Wait:
      Wait(c.seconds);
      return true;
    case Kind::Frames:
      Frames(c.frames);
      return true;
    case Kind::Tap:
    case Kind::Press:
    case Kind::Move:
      // Resolved before the pointer is used, so a command that fails here starts no gesture.
      if (!Resolve(c.from, c.line, a, error)) return false;
      if (c.kind == Kind::Tap) pointer.Tap(a, c.finger);
      if (c.kind == Kind::Press) pointer.Press(a, c.finger);
      if (c.kind == Kind::Move) pointer.Move(a, c.finger);
      Settle();
      return true;
    case Kind::Release:
      pointer.Release(c.finger);
      Settle();
      return true;
    case Kind::Drag:
      // Both ends are fixed before the drag begins. A target that moves while the drag plays is
      // not followed.
      if (!Resolve(c.from, c.line, a, error) || !Resolve(c.to, c.line, b, error)) return false;
      pointer.Drag(a, b, static_cast<float>(c.seconds));
      Settle();
      return true;
    case Kind::Dump:
      // A dump shows what is saved: it waits (a bounded time) for the store's writer to
      // make every change so far durable, so that what a script reads is what a kill after
      // it leaves.
      if (auto* store = scene_.Find<engine::KeyValueStore>())
        store->WaitUntilWritten(std::chrono::seconds(5));
      // The store's texts are whatever the data folder held, valid UTF-8 or not: bytes that
      // are not print as U+FFFD instead of ending the run.
      out_ << DumpState(scene_).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
           << '\n'
           << std::flush;
      return true;
    case Kind::Inspect: {
      // Unlike a touch, this takes an inactive or covered object; its state shows in the "active"
      // field of the answer.
      const engine::GameObject* o = scene_.Find(c.text);
      if (!o) {
        *error = where + "no object matches '" + engine::Log::Printable(c.text) + "'";
        return false;
      }
      // An indent of -1 keeps the JSON on one line, so a reader can take each line as one whole
      // answer.
      out_ << InspectObject(*o).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
           << '\n'
           << std::flush;
      return true;
    }
    case Kind::Shot: {
      auto* render = scene_.Find<engine::RenderSystem>();
      auto* frame =
          render ? dynamic_cast<engine::HeadlessRenderer*>(render->GetRenderer()) : nullptr;
      // Null in two cases: the scene has no render system, or its renderer is of another kind,
      // such as a window's, which the cast refuses.
      if (!frame) {
        *error = where + "no frame to save (the game runs without its software renderer)";
        return false;
      }
      // Drawn before the save, so that the picture shows the scene as it stands now.
      render->DrawSharpFrame();
      std::string why;
      if (!frame->SavePng(c.text, &why)) {
        *error = where + engine::Log::Printable(why, 8192);
        return false;
      }
      return true;
    }
    case Kind::AdWatch:
    case Kind::AdClose: {
      auto* ads = scene_.Find<engine::Ads>();
      if (!ads || !ads->IsShowing()) {
        *error = where + "no advertisement is on the screen";
        return false;
      }
      if (c.kind == Kind::AdWatch) {
        ads->WatchToEnd();
      } else {
        ads->Close();
      }
      // One frame passes so that the scene can react to the ad's end before the next command looks
      // at it.
      Frames(1);
      return true;
    }
  }
  return true;
}

int ScriptRunner::RunAll(std::istream& in, std::string* error) {
  std::string line;
  int number = 0;
  while (!Stopped() && std::getline(in, line)) {
    // Blank and comment lines count too, so that the number in an error matches the line in the
    // script.
    ++number;
    const ScriptParse parsed = ParseScriptLine(line, number);
    if (!parsed.error.empty()) {
      *error = parsed.error;
      return 2;
    }
    if (!parsed.command) continue;
    if (!Run(*parsed.command, error)) return 2;
  }
  return 0;
}

}  // namespace toyswap

#pragma once

#include <csignal>
#include <iosfwd>
#include <string>

#include "app/ScriptCommands.h"
#include "platform/core/Math.h"

namespace engine {
class Scene;
}

namespace toyswap {

// Plays a script on a running game, the way a person would: taps, drags and waits on
// fixed 1/60 s frames, and writes what `dump` and `inspect` ask for to `out`, one line
// each, flushed at once (so another program can drive the game through a pipe).
class ScriptRunner {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  ScriptRunner(engine::Scene& scene, std::ostream& out);

  // Runs one command. False, with a reason naming the line, when it cannot be done (a
  // target that matches nothing or is inactive, no ad on screen, a shot that fails).
  bool Run(const ScriptCommand& command, std::string* error);
  // Reads and runs commands until the stream ends. 0, or 2 with the reason in `error`.
  int RunAll(std::istream& in, std::string* error);

  void Frames(long long n);
  void Wait(double seconds);
  // A flag (set by a signal handler, say) that ends the run: no more frames are stepped
  // and RunAll returns as if the script had ended. Null: never.
  void StopWhen(const volatile std::sig_atomic_t* flag) { stop_ = flag; }
  bool Stopped() const { return stop_ && *stop_ != 0; }

 private:
  bool Resolve(const ScriptTarget& target, int line, engine::Vec2& at, std::string* error);
  void Settle();  // steps frames until the pointer gesture has played out

  const volatile std::sig_atomic_t* stop_ = nullptr;

  engine::Scene& scene_;
  std::ostream& out_;
};

}  // namespace toyswap

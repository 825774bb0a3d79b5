#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Event.h"

union SDL_Event;

namespace engine {

class Scene;

// What the window system says about the game's window (or the page about itself).
enum class WindowChange { Hidden, Shown, Minimized, Restored, FocusLost, FocusGained };

// The game's life cycle in its window, and the one place that decides whether a frame runs.
// The window's loop (and the page's) hands it every event it polls and asks it for each
// frame:
//
//   while (running) {
//     if (life.Paused()) SDL_WaitEvent(&ev) ... life.Handle(ev);   // nothing else runs
//     while (SDL_PollEvent(&ev)) life.Handle(ev), ...;
//     life.Frame();                                                  // steps unless paused
//   }
//
// Hidden or minimized, the game is paused: Frame steps nothing, the sound is paused
// (AudioSystem::SetPaused: silent, the player's volumes untouched), the pointer's gesture
// is cancelled (PointerDevice::PushCancel), OnPause runs and then the store is flushed, all
// at the moment the window goes. Shown and restored again, the sound comes back and the
// clock starts afresh: the first frame's time is measured from the return, so game time does
// not jump by the pause. Losing the focus while visible changes nothing. Gaining the focus
// also ends a minimize (a window system may restore a window without saying so).
//
// Frame time comes from `clock` (seconds, steady); a frame longer than kMaxFrameTime (a
// dragged window, a debugger) counts as kMaxFrameTime. Main thread only.
class LifeCycle {
 public:
  using Clock = std::function<double()>;
  static constexpr double kMaxFrameTime = 0.1;

  LifeCycle(Scene& scene, Clock clock);

  // One of the window's events: true if it was about the window's life (hidden, shown,
  // minimized, restored, the focus).
  bool Handle(const SDL_Event& event);
  void Apply(WindowChange change);

  bool Paused() const { return hidden_ || minimized_; }
  bool Focused() const { return focused_; }
  // Runs one frame unless paused: steps the scene by the time since the last frame (or
  // since the return from a pause). False when paused.
  bool Frame();

  // How many times the game paused, and how many of those pauses flushed the store well.
  std::uint64_t Pauses() const { return pauses_; }
  std::uint64_t FlushesOk() const { return flushesOk_; }

  // Runs as the game pauses, before the store is flushed: the program keeps what it wants
  // kept (the window's place).
  Event OnPause;

 private:
  void Pause();
  void Resume();

  Scene& scene_;
  Clock clock_;
  double last_;
  bool hidden_ = false;
  bool minimized_ = false;
  bool focused_ = true;
  std::uint64_t pauses_ = 0;
  std::uint64_t flushesOk_ = 0;
};

}  // namespace engine

/*
 * Folds window events into three flags and acts only when the paused state they give together
 * flips. Handle translates an event for Apply, which compares Paused before and after the change
 * and calls Pause or Resume on a flip. Frame reads the clock and steps the scene. Resume and Frame
 * share last_, the time from which the next step is measured.
 */
#include "platform/lifecycle/LifeCycle.h"

#include <SDL.h>

#include <utility>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/input/PointerDevice.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"

namespace engine {

// The first reading goes through the member clock_, since the parameter has been moved from by
// then; clock_ must therefore stay declared before last_.
LifeCycle::LifeCycle(Scene& scene, Clock clock)
    : scene_(scene), clock_(std::move(clock)), last_(clock_()) {}

bool LifeCycle::Handle(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT) return false;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_HIDDEN:
      Apply(WindowChange::Hidden);
      return true;
    case SDL_WINDOWEVENT_SHOWN:
      Apply(WindowChange::Shown);
      return true;
    case SDL_WINDOWEVENT_MINIMIZED:
      Apply(WindowChange::Minimized);
      return true;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      Apply(WindowChange::Restored);
      return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      Apply(WindowChange::FocusLost);
      return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      Apply(WindowChange::FocusGained);
      return true;
    default:
      return false;
  }
}

void LifeCycle::Apply(WindowChange change) {
  const bool wasPaused = Paused();
  switch (change) {
    case WindowChange::Hidden:
      hidden_ = true;
      break;
    case WindowChange::Shown:
      hidden_ = false;
      break;
    case WindowChange::Minimized:
      minimized_ = true;
      break;
    case WindowChange::Restored:
      minimized_ = false;
      break;
    case WindowChange::FocusLost:
      focused_ = false;
      break;
    case WindowChange::FocusGained:
      focused_ = true;
      minimized_ = false;
      break;
  }
  // Overlapping causes count as one pause: Minimized then Hidden pauses once, and Shown alone does
  // not resume, because minimized_ still holds until Restored or FocusGained.
  if (!wasPaused && Paused()) Pause();
  if (wasPaused && !Paused()) Resume();
}

void LifeCycle::Pause() {
  ++pauses_;
  if (auto* audio = scene_.Find<AudioSystem>()) audio->SetPaused(true);
  if (auto* pointer = scene_.Find<PointerDevice>()) pointer->PushCancel();
  OnPause.Invoke();
  // A phone may end a hidden game without a word: what is pending is kept now.
  if (auto* store = scene_.Find<KeyValueStore>()) {
    if (store->Flush()) ++flushesOk_;
  }
  Log::Info("life: paused (hidden or minimized)");
}

void LifeCycle::Resume() {
  // Without this the first frame back would measure the whole pause and step by the full
  // kMaxFrameTime.
  last_ = clock_();
  if (auto* audio = scene_.Find<AudioSystem>()) audio->SetPaused(false);
  Log::Info("life: resumed");
}

bool LifeCycle::Frame() {
  if (Paused()) return false;
  const double now = clock_();
  double dt = now - last_;
  last_ = now;
  // The excess is dropped, not caught up later: a gap of 0.25 s steps 0.1 s, and last_ already
  // stands at now. A clock that went backwards gives a step of 0.
  if (dt > kMaxFrameTime) dt = kMaxFrameTime;
  if (dt < 0.0) dt = 0.0;
  scene_.Step(static_cast<float>(dt));
  return true;
}

}  // namespace engine

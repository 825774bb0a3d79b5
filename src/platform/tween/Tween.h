#pragma once

#include <cstdint>

#include "platform/core/Action.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"

namespace engine {

class Scene;
class TweenEngine;

// Handles to the tween engine's tweens and sequences (timelines).
//
// A handle is a small value (engine, slot, generation): copy it, keep it in a member for as
// long as you like. Once its tween has completed or been killed (or its engine has gone with
// its scene) every call on it is a harmless no-op and IsPlaying() is false; a slot reused by
// a later tween never answers to an old handle. A default handle is empty.
//
// Lifecycle, in game time, driven by the frame loop's tween phase:
//   - a new tween is playing from the moment it is made, but reads and writes nothing until
//     the engine's next update; there it reads its start value and advances by that
//     update's dt. A tween made during an update (in a completion action) starts on the next.
//     With a delay, the start value is read on the update in which the delay runs out.
//   - on completion the final value is written and the completion action runs (IsPlaying()
//     is still true inside it), then the tween is gone.
//   - Kill() leaves values where they are and runs nothing. Kill(true) jumps to the end,
//     runs the completion actions (of the children of a sequence too, each at most once per
//     pass, but no callbacks placed on the timeline), then kills; on a tween that loops
//     forever it is a plain Kill().
//   - Play() does nothing: a new tween already plays, and a finished one stays finished. It
//     is there so that building code can say what it means.
// Settings are fluent and meant for the moment of building. A tween placed in a sequence
// belongs to it: Kill, Play and SetLoops/SetDelay on it are ignored (the sequence drives it
// and laid it out with the loops it had when placed; delays of placed tweens are ignored),
// while SetEase, SetSnapping and OnComplete still apply. IsPlaying() on a placed tween
// answers for its sequence.
class Tween {
 public:
  Tween() = default;

  // The curve of this tween (default OutQuad). On a sequence: the warp of its clock (default
  // Linear). On a jump: the ease of the jump as a whole. A punch ignores it.
  Tween& SetEase(Ease ease);
  // loops = -1 repeats forever; 0 or below (other than -1) means once.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Game seconds to wait before starting. Only a top-level tween or sequence waits.
  Tween& SetDelay(float seconds);
  // Rounds every written component to the nearest whole unit (halves to even).
  Tween& SetSnapping(bool snapping);
  // Replaces the completion action.
  Tween& OnComplete(Action action);
  Tween& Play();
  void Kill(bool complete = false);
  bool IsPlaying() const;
  // One loop of the tween, or one cycle of a sequence, in seconds; 0 once it has gone.
  float Duration() const;

  // A handle that was never given a tween. A handle to a finished tween is not empty; ask
  // IsPlaying() whether it still runs.
  bool IsEmpty() const { return engine_ == 0; }
  bool operator==(const Tween&) const = default;

 protected:
  friend class TweenEngine;
  Tween(std::uint32_t engine, std::uint32_t index, std::uint32_t generation)
      : engine_(engine), index_(index), generation_(generation) {}

  std::uint32_t engine_ = 0;  // 0: empty
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

// A timeline of tweens, intervals and callbacks. Each item occupies
// [start, start + duration * loops]; the sequence's duration D is the largest end.
//   Append(t)          t starts at D
//   Join(t)            t starts with the item added last (tween, interval or callback)
//   Insert(at, t)      t starts at `at`; D grows if needed
//   AppendInterval(x)  D += x
//   AppendCallback(f)  f runs at D;  InsertCallback(at, f): f runs at `at`
// Each update moves the clock from `from` to `to`: every item whose span meets (from, to]
// is advanced (a tween to to - start, so one that the clock passed whole in a long frame
// still ends and runs its completion action) and callbacks in (from, to] run; the first
// update, and every restart loop, also takes in time 0. Items run in start order, ties in
// the order they were added; the sequence's own completion action runs after them. An
// empty sequence completes on its first update.
// Loops: Restart finishes the cycle (callbacks up to D), puts every tween back to the start
// value it captured in the first cycle and plays on from 0; Yoyo runs the odd cycles
// backward, callbacks included. A tween that loops forever plays once inside a sequence.
// The tweens given to Append, Join and Insert must be fresh (made since the last update and
// not placed elsewhere); anything else, and any change once the sequence has started, is
// ignored with a warning in the log.
class Sequence : public Tween {
 public:
  Sequence() = default;
  // A new, empty sequence on the scene's tween engine.
  static Sequence Create(Scene& scene);

  Sequence& Append(Tween tween);
  Sequence& Join(Tween tween);
  Sequence& Insert(float at, Tween tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(Action callback);
  Sequence& InsertCallback(float at, Action callback);
  // The sequence dies silently (no completion action) once `owner` is destroyed.
  Sequence& BindTo(Ref<SceneEntity> owner);

  Sequence& SetEase(Ease ease) { return Fluent(Tween::SetEase(ease)); }
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
    return Fluent(Tween::SetLoops(loops, type));
  }
  Sequence& SetDelay(float seconds) { return Fluent(Tween::SetDelay(seconds)); }
  Sequence& OnComplete(Action action) { return Fluent(Tween::OnComplete(std::move(action))); }
  Sequence& Play() { return Fluent(Tween::Play()); }

 private:
  friend class TweenEngine;
  Sequence(std::uint32_t engine, std::uint32_t index, std::uint32_t generation)
      : Tween(engine, index, generation) {}
  Sequence& Fluent(Tween&) { return *this; }
};

}  // namespace engine

#pragma once

#include <deque>

#include "platform/core/Math.h"

namespace engine {

class Scene;

// Plays pointer gestures into the PointerDevice across frames, the way a finger would,
// for headless play and tests. Each step takes one frame; a glide takes as many frames as
// its duration needs (at least one). The event system advances the script at the start of
// every input phase, so a step pushed before Scene::Step is seen in that frame.
//
//   Tap(p)              down at p; up at p in the next frame
//   Press(p) / Move(p)  one frame each
//   Release()           up where the pointer is
//   Drag(a, b, s)       down at a; glide to b over s seconds of game time; up at b
class PointerScript {
 public:
  explicit PointerScript(Scene& scene);

  void Tap(Vec2 referencePx);
  void Press(Vec2 referencePx);
  void Move(Vec2 referencePx);
  void Release();
  void Glide(Vec2 to, float seconds);
  void Drag(Vec2 from, Vec2 to, float seconds);

  // Nothing is left to play.
  bool Idle() const { return steps_.empty(); }

 private:
  friend class EventSystem;
  // Plays the current step's part for this frame.
  void Advance();

  struct Step {
    enum class Kind { Down, Move, Up, Glide };
    Kind kind;
    Vec2 to{};
    float seconds = 0.0f;
    bool inPlace = false;  // an up where the pointer already is
    // A glide's progress: where it began, and how long it has run.
    bool started = false;
    Vec2 from{};
    float elapsed = 0.0f;
  };

  Scene* scene_;
  std::deque<Step> steps_;
  Vec2 at_{};  // where the script last put the pointer
};

}  // namespace engine

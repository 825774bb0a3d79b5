#pragma once

#include <deque>
#include <map>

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
//
// Each takes a finger number last: 0 (the default) plays the mouse, 1 and up play that
// finger of a touch screen, as the device's finger calls take it (a lifted finger leaves
// the screen), so a script can rest one finger and tap with another.
class PointerScript {
 public:
  explicit PointerScript(Scene& scene);

  void Tap(Vec2 referencePx, int finger = 0);
  void Press(Vec2 referencePx, int finger = 0);
  void Move(Vec2 referencePx, int finger = 0);
  void Release(int finger = 0);
  void Glide(Vec2 to, float seconds, int finger = 0);
  void Drag(Vec2 from, Vec2 to, float seconds, int finger = 0);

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
    int finger = 0;
    bool inPlace = false;  // an up where the pointer already is
    // A glide's progress: where it began, and how long it has run.
    bool started = false;
    Vec2 from{};
    float elapsed = 0.0f;
  };

  Scene* scene_;
  std::deque<Step> steps_;
  // Where the script last put each finger (0 the mouse), by finger number.
  std::map<int, Vec2> at_;
};

}  // namespace engine

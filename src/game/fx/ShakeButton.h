#pragma once

#include "platform/routine/RoutineHandle.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"

namespace engine {
class RectTransform;
class Routine;
}  // namespace engine

namespace toyswap {

// An idle animation that a button repeats forever: a vertical or horizontal shake of its
// anchored position, a rotation wobble, two hops in place or a scale pulse, each followed
// by a rest. AnimationIndex chooses it:
//   1 VibrateUp, 2 Swivle, 3 Jump, 4 Pulse, anything else Waitforshake (the horizontal
//   shake).
// Nothing moves until the button is configured (by the scene, or by ConfigureAnimation);
// from then on every activation restarts the animation from scratch. The component owns
// its routine and its looping sequence: a restart stops the routine and kills the sequence
// without completing it, so the element stays wherever the kill leaves it and the new
// animation starts from there. The sequence is not paused while the button is inactive.
class ShakeButton : public engine::Component {
 public:
  int AnimationIndex = 0;
  bool configured = false;

  // Configures the animation; it starts at once when the button is active, else at its
  // next activation.
  void ConfigureAnimation(int i);
  // Stops whatever this button plays and starts the animation `i` (not stored).
  void StartAnimation(int i);

 protected:
  void OnCreated() override;
  void OnActivated() override;

 private:
  // Each routine waits one frame, then builds, loops and plays its sequence, and ends.
  engine::Routine VibrateUp();
  engine::Routine Swivle();
  engine::Routine Jump();
  engine::Routine Pulse();
  engine::Routine Waitforshake();
  void PlayLooped(engine::Tween motion, float rest);
  engine::Routine Chosen(int i);

  engine::Ref<engine::RectTransform> Mytransform;
  engine::RoutineHandle Myanimcouroutine;  // the routine started last; never cleared
  engine::Sequence mySequence;
};

}  // namespace toyswap

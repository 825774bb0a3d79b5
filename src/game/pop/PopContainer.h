#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"

namespace engine {
class GameObject;
}

namespace toyswap {

// The root of a pop board. Its direct children are the bubbles (each with a Popit) and one
// more child that is no bubble (the base picture, which holds the Shadow). It counts the
// pops down and, when the last one is popped, turns the board over: the horizontal scale
// goes to 0, every bubble is made fresh while the board stands edge-on, and the scale comes
// back mirrored, so each turn alternates the board between x0 and -x0. A turn restarted
// while one runs aims at the mirror of the side the board shows then, always at the whole
// width (and the shadow at its whole offset), so no restart leaves the board narrower.
// A board popped empty plays "Done" and is cheered (PopCheer) at once; its turn begins
// with "Turn".
class PopContainer : public engine::Component {
 public:
  static constexpr float kTurnWait = 0.2f;
  static constexpr float kTurnHalf = 0.25f;

  std::int32_t PopsCount = 0;              // pops left before the board turns over
  engine::Ref<engine::GameObject> Shadow;  // inside the board; mirrored in local x as it turns

  // One pop on this board: counts down and starts the turn at 0 or below.
  void PoppedOne();

  // The turn-over is running (read by tests and the state dump).
  bool IsTurning() const { return turn_.IsPlaying(); }

  // The board's whole size (its scale across, as made: 1 for the template's own size), for
  // the screen to fit it; and its scale at rest on the side it shows.
  void SetSize(float size) { width_ = width_ < 0.0f ? -size : size; }
  engine::Vec3 RestScale() const {
    return {side_ * width_, width_ < 0.0f ? -width_ : width_, 1.0f};
  }

 protected:
  void OnCreated() override;

 private:
  void RotateAndResetPop();
  void ResetAllChildren();

  // The current turn-over. The board owns it; it dies with the board.
  engine::Sequence turn_;
  // The board's whole width and the shadow's whole offset, as made (signed).
  float width_ = 1.0f, shadowX_ = 0.0f;
  // The side the running (or last) turn aims at: +1 the side as made, -1 mirrored.
  float side_ = 1.0f;
};

}  // namespace toyswap

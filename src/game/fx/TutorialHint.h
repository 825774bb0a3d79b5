#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace toyswap {

// The first trade's lesson, shown once an installation (the screen director decides when):
// a finger over everything carries a ghost of the first shelf toy from its button onto the
// player's side of the table, again and again, until the player first touches the screen.
// Once the first toy is on the table it taps the trade button instead, until the next
// touch. Both hints follow the live places of the shelf's first button, the table and the
// trade button, so they are right at every screen shape.
//
// The component sits on the finger's holder (the object whose position is the fingertip),
// on a canvas over every screen; Ghost and Hand are its children.
class TutorialHint : public engine::Component {
 public:
  enum class Step { None, Drag, Trade };

  engine::Ref<engine::Image> Ghost;  // the toy being carried, under the fingertip
  engine::Ref<engine::Image> Hand;   // the finger's picture

  // The drag lesson, from now until the first touch.
  void ShowDrag();
  // After the first drop: the trade button's hint, if the drag lesson ran this time.
  void AfterFirstDrop();
  void Hide();
  Step Showing() const { return step_; }

  // One round of each hint, in seconds.
  static constexpr float kDragRound = 2.2f;
  static constexpr float kTapRound = 1.0f;

 protected:
  void OnFrame(float dt) override;
  void OnDeactivated() override;

 private:
  void Drag(float t);
  void Tap(float t);
  void Place(engine::Vec2 tip, float press, float handAlpha, float ghostAlpha);

  Step step_ = Step::None;
  bool taught_ = false;  // the drag lesson ran: the trade hint follows the first drop
  float t_ = 0.0f;
};

}  // namespace toyswap

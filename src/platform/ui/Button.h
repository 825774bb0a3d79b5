#pragma once

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/input/PointerEvents.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {

class Graphic;

// A pressable control. The event system decides what a click is (a release over the object
// that took the press, with no drag in between) and calls OnPointerClick, which raises
// OnClick while the button is interactable and active. While the finger is held on it, the
// target graphic (by default the image on the same object) shows the pressed tint; a button
// that is not interactable shows the disabled tint and ignores touches. The tints multiply
// the graphic's own colour, which the game stays free to set and fade. OnPress is raised
// as a finger goes down on an interactable, active button, in that frame, before any click
// (for the touch's own answer: its sound; the action waits for OnClick).
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler,
               public IPointerClickHandler {
 public:
  Event OnClick;
  Event OnPress;

  Color NormalTint = Color::White();
  Color PressedTint{0.78f, 0.78f, 0.78f, 1.0f};
  Color DisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // The graphic that shows the state; null means the graphic on the button's own object.
  void SetTargetGraphic(Graphic* graphic);
  Graphic* TargetGraphic() const;
  bool IsPressed() const { return held_ && over_; }

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerEnter(const PointerEvent& e) override;
  void OnPointerExit(const PointerEvent& e) override;
  void OnPointerClick(const PointerEvent& e) override;

 protected:
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  void ShowState();

  Ref<Graphic> target_;
  bool interactable_ = true;
  bool held_ = false;
  bool over_ = false;
  PointerId holder_ = kMousePointer;  // the pointer that holds it pressed
};

}  // namespace engine

/*
 * Pointer handlers record the hold in held_, over_ and holder_, and ShowState turns those flags
 * into a tint on the target graphic. Nothing polls the flags here, so a change to them has to be
 * followed by ShowState to be seen.
 */
#include "platform/ui/Button.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"

namespace engine {

void Button::SetInteractable(bool on) {
  interactable_ = on;
  // Drops the hold, so enabling the button again under the same finger does not bring back the
  // pressed tint.
  if (!on) held_ = false;
  ShowState();
}

void Button::SetTargetGraphic(Graphic* graphic) {
  // Runs before target_ changes, because TargetGraphic looks through it; otherwise the graphic
  // being replaced would keep its last tint.
  if (Graphic* old = TargetGraphic()) old->SetStateTint(Color::White());
  target_ = graphic;
  ShowState();
}

Graphic* Button::TargetGraphic() const {
  if (Graphic* g = target_.Get()) return g;
  return Object() ? Object()->GetComponent<Graphic>() : nullptr;
}

void Button::ShowState() {
  Graphic* g = TargetGraphic();
  if (!g) return;
  g->SetStateTint(!interactable_ ? DisabledTint : (IsPressed() ? PressedTint : NormalTint));
}

void Button::OnPointerDown(const PointerEvent& e) {
  if (!interactable_) return;
  held_ = true;
  holder_ = e.pointer;
  over_ = true;
  ShowState();
  if (IsActiveAndAlive()) OnPress.Invoke();
}

void Button::OnPointerUp(const PointerEvent&) {
  held_ = false;
  ShowState();
}

// While held, only the finger that holds it says whether it is over the button; the others
// sliding across it change nothing.
void Button::OnPointerEnter(const PointerEvent& e) {
  if (held_ && e.pointer != holder_) return;
  over_ = true;
  ShowState();
}

void Button::OnPointerExit(const PointerEvent& e) {
  if (held_ && e.pointer != holder_) return;
  over_ = false;
  ShowState();
}

void Button::OnPointerClick(const PointerEvent&) {
  // Checked again here, since the button may have been disabled between press and release.
  if (!interactable_ || !IsActiveAndAlive()) return;
  OnClick.Invoke();
}

void Button::OnActivated() {
  ShowState();
}

void Button::OnDeactivated() {
  held_ = false;
  over_ = false;
  ShowState();
}

}  // namespace engine

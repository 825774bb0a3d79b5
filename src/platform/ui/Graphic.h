#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace engine {

class RectTransform;

// What images and texts share: a colour (with alpha), whether it is drawn, and whether it
// catches touches (a raycast target). A control such as a button may lay a state tint over
// the colour (pressed, disabled) without touching the colour the game sets or tweens.
class Graphic : public Component {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  float Alpha() const { return color_.a; }
  void SetAlpha(float a) { color_.a = a; }
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }
  // A disabled graphic is neither drawn nor touched.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }

  Color StateTint() const { return stateTint_; }
  void SetStateTint(Color c) { stateTint_ = c; }
  // The colour as drawn: the colour times the state tint.
  Color DrawColor() const {
    return {color_.r * stateTint_.r, color_.g * stateTint_.g, color_.b * stateTint_.b,
            color_.a * stateTint_.a};
  }

  // The rectangle the graphic fills (the RectTransform on its object).
  RectTransform* GetRectTransform() const;

 protected:
  explicit Graphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}

 private:
  Color color_ = Color::White();
  Color stateTint_ = Color::White();
  bool raycastTarget_;
  bool enabled_ = true;
};

}  // namespace engine

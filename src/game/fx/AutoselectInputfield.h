#pragma once

#include "platform/scene/Component.h"

namespace toyswap {

// Puts the keyboard focus into the text field on its own object each time the field
// becomes active, so the player can type at once (on a phone, the keyboard comes up).
class AutoselectInputfield : public engine::Component {
 protected:
  void OnActivated() override;
};

}  // namespace toyswap

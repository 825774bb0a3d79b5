/*
 * Selects the input field and then activates it on each activation; an object without one is left
 * alone.
 */
#include "game/fx/AutoselectInputfield.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/InputField.h"

namespace toyswap {

void AutoselectInputfield::OnActivated() {
  if (engine::InputField* field = Object()->GetComponent<engine::InputField>()) {
    field->Select();
    field->ActivateInputField();
  }
}

}  // namespace toyswap

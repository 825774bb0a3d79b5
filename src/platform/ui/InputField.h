#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/input/PointerEvents.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {

class Graphic;
class Text;

// A one-line text field. Pressing it (or ActivateInputField) takes the scene's keyboard
// focus (TextInput): while it holds the focus, the window's text input is on, typed text
// lands at the end, Backspace removes the last character, Enter ends the editing. A press
// anywhere else, or the field's object going inactive, ends it too. The field shows its
// text in its Text component (with a blinking caret while focused) and its placeholder
// while the text is empty.
class InputField : public Component, public IPointerDownHandler {
 public:
  // Raised when the text changes by typing or SetText.
  Event OnValueChanged;
  // Raised when the editing ends by Enter.
  Event OnSubmit;
  // Raised whenever the editing ends (Enter, a press elsewhere, deactivation).
  Event OnEndEdit;

  // The most characters (not bytes) the text may hold; 0 for no limit.
  int CharacterLimit = 0;

  const std::string& Text() const { return text_; }
  void SetText(std::string text);

  void SetTextComponent(engine::Text* text);
  void SetPlaceholder(Graphic* placeholder);

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on);

  // Makes the field the selected control; ActivateInputField then starts typing into it
  // (on a phone, this is what brings up the keyboard).
  void Select();
  bool IsSelected() const { return selected_; }
  void ActivateInputField();
  void DeactivateInputField();
  // The field holds the keyboard focus: typing goes into it.
  bool IsFocused() const;

  void OnPointerDown(const PointerEvent& e) override;

 protected:
  void OnFrame(float dt) override;
  void OnDeactivated() override;
  void OnDestroyed() override;

 private:
  void Show();
  void Limit();
  void EndEdit();

  std::string text_;
  Ref<engine::Text> textComponent_;
  Ref<Graphic> placeholder_;
  bool interactable_ = true;
  bool selected_ = false;
  bool editing_ = false;  // was focused at the last look, to tell when the editing ends
  float caretClock_ = 0.0f;
};

}  // namespace engine

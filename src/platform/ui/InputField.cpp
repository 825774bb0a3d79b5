/*
 * Keeps a string in step with the scene's TextInput focus and with the components that show it. A
 * press or ActivateInputField takes the focus, OnFrame pulls in typed text while it lasts, and
 * EndEdit closes the session. editing_ is held apart from the focus itself, so that a focus lost
 * elsewhere is noticed on the next frame.
 */
#include "platform/ui/InputField.h"

#include <cmath>

#include "platform/input/TextInput.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {

std::size_t CharacterCount(const std::string& s) {
  std::size_t n = 0;
  for (const char c : s) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts
    // once.
    if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) ++n;
  }
  return n;
}

// The caret is on for the first half of each blink.
constexpr float kBlinkSeconds = 1.0f;

}  // namespace

void InputField::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Limit();
  Show();
  OnValueChanged.Invoke();
}

void InputField::SetTextComponent(engine::Text* text) {
  textComponent_ = text;
  Show();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
  placeholder_ = placeholder;
  Show();
}

void InputField::SetInteractable(bool on) {
  interactable_ = on;
  // interactable_ is already false here, so an OnEndEdit handler cannot activate the field again.
  if (!on) DeactivateInputField();
}

void InputField::Select() {
  if (!interactable_ || !IsActiveAndAlive()) return;
  selected_ = true;
}

void InputField::ActivateInputField() {
  if (!interactable_ || !IsActiveAndAlive()) return;
  selected_ = true;
  GetScene().Get<TextInput>().Focus(this);
  editing_ = true;
  // Restarting the clock shows the caret at once.
  caretClock_ = 0.0f;
  Show();
}

void InputField::DeactivateInputField() {
  if (TextInput* input = Object() ? GetScene().Find<TextInput>() : nullptr) input->Blur(this);
  if (editing_) EndEdit();
}

bool InputField::IsFocused() const {
  const TextInput* input = Object() ? GetScene().Find<TextInput>() : nullptr;
  return input && input->HasFocus(this);
}

void InputField::OnPointerDown(const PointerEvent&) {
  Select();
  ActivateInputField();
}

void InputField::OnFrame(float dt) {
  if (!IsFocused()) {
    if (editing_) EndEdit();
    return;
  }
  // Wraps at one second: 0.9 plus 0.2 gives 0.1, and the caret is on again.
  caretClock_ = std::fmod(caretClock_ + dt, kBlinkSeconds);
  const TextInput::Result r = GetScene().Get<TextInput>().ConsumeText(this, text_);
  if (r.changed) {
    Limit();
    OnValueChanged.Invoke();
  }
  if (r.submitted) {
    GetScene().Get<TextInput>().Blur(this);
    OnSubmit.Invoke();
    EndEdit();
    return;
  }
  Show();
}

void InputField::OnDeactivated() {
  DeactivateInputField();
}

void InputField::OnDestroyed() {
  // Gives up the focus without EndEdit, so this step raises no event.
  if (TextInput* input = GetScene().Find<TextInput>()) input->Blur(this);
}

void InputField::EndEdit() {
  editing_ = false;
  selected_ = false;
  Show();
  OnEndEdit.Invoke();
}

void InputField::Limit() {
  if (CharacterLimit <= 0) return;
  // Trims from the end: with CharacterLimit 3, "abcde" loses e, then d.
  while (CharacterCount(text_) > static_cast<std::size_t>(CharacterLimit))
    TextInput::EraseLastCharacter(text_);
}

void InputField::Show() {
  if (engine::Text* t = textComponent_.Get()) {
    // Show runs on every focused frame; comparing first avoids setting unchanged text.
    if (t->GetText() != text_) t->SetText(text_);
    t->SetCaretVisible(editing_ && caretClock_ < kBlinkSeconds * 0.5f);
  }
  if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty() && !editing_);
}

}  // namespace engine

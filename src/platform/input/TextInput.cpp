/*
 * Keeps a reference to one focused component and a queue of edits meant for it. Deliver fills the
 * queue while there is an owner, Consume empties it by swapping, and ConsumeText replays the edits
 * onto a string in arrival order. Setting a different owner or clearing the focus empties the
 * queue, so one field does not receive what was typed for another.
 */
#include "platform/input/TextInput.h"

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace engine {

TextInput::TextInput(Scene& /*scene*/) {}

void TextInput::Focus(Component* owner) {
  if (owner == nullptr || owner->IsDestroyed()) {
    ClearFocus();
    return;
  }
  // Focusing the current owner again keeps its unread edits; clearing them here would lose keys
  // typed before a repeated press on the same field.
  if (owner_.Get() == owner) return;
  owner_ = owner;
  pending_.clear();
}

void TextInput::Blur(const Component* owner) {
  if (owner != nullptr && owner_.Get() == owner) ClearFocus();
}

void TextInput::ClearFocus() {
  owner_.Reset();
  pending_.clear();
}

Component* TextInput::Focused() const {
  return owner_.Get();
}

bool TextInput::HasFocus(const Component* owner) const {
  return owner != nullptr && owner_.Get() == owner;
}

std::vector<TextInput::Edit> TextInput::Consume(const Component* owner) {
  std::vector<Edit> out;
  if (!HasFocus(owner)) return out;
  out.swap(pending_);
  return out;
}

TextInput::Result TextInput::ConsumeText(const Component* owner, std::string& text) {
  Result result;
  for (const Edit& e : Consume(owner)) {
    switch (e.key) {
      case Key::None:
        text += e.text;
        result.changed = true;
        break;
      case Key::Backspace:
        if (!text.empty()) {
          EraseLastCharacter(text);
          result.changed = true;
        }
        break;
      case Key::Enter:
        result.submitted = true;
        break;
    }
  }
  return result;
}

void TextInput::EraseLastCharacter(std::string& text) {
  // Continuation bytes of UTF-8 are 10xxxxxx: step back over them to the lead byte.
  std::size_t end = text.size();
  while (end > 0) {
    --end;
    const auto byte = static_cast<unsigned char>(text[end]);
    if ((byte & 0xC0u) != 0x80u) break;
  }
  // For the bytes 61 C3 A9 the loop passes A9 and stops at C3 with end = 1, so one byte is left.
  // Empty text leaves end at 0, and erasing from there does nothing.
  text.erase(end);
}

void TextInput::Deliver(const PointerDevice::Record& record) {
  if (Focused() == nullptr) {
    pending_.clear();
    return;
  }
  if (record.kind == PointerDevice::Record::Kind::Text) {
    pending_.push_back({record.text, Key::None});
  } else if (record.kind == PointerDevice::Record::Kind::Key) {
    pending_.push_back({{}, record.key});
  }
}

void TextInput::PressedOn(const GameObject* hit) {
  const Component* owner = Focused();
  if (owner == nullptr) return;
  const GameObject* field = owner->Object();
  // A press on nothing arrives as null and falls through to the blur.
  if (hit != nullptr && (hit == field || hit->IsChildOf(field))) return;
  ClearFocus();
}

}  // namespace engine

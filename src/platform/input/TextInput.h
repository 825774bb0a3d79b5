#pragma once

#include <string>
#include <vector>

#include "platform/input/PointerDevice.h"
#include "platform/scene/Ref.h"

namespace engine {

class Component;
class GameObject;
class Scene;

// The keyboard focus of the scene: at most one owner (a text field) takes what the player
// types. The event system hands it the typed text and the editing keys in the input
// phase, in the order they came; the owner takes them with Consume or ConsumeText during
// its frame. Text that arrives while nothing holds the focus is dropped, and so is what
// an owner left unread when the focus moves on.
//
// A press blurs the focus unless it lands on the owner's object or inside it; the field
// that takes the press focuses itself again in its own handler.
class TextInput {
 public:
  explicit TextInput(Scene& scene);

  struct Edit {
    std::string text;  // typed text, when key is None
    Key key = Key::None;
  };
  struct Result {
    bool changed = false;    // the text was edited
    bool submitted = false;  // Enter was among the edits
  };

  void Focus(Component* owner);
  // Drops the focus if `owner` holds it.
  void Blur(const Component* owner);
  void ClearFocus();
  // The owner, or null (a destroyed owner has lost the focus).
  Component* Focused() const;
  bool HasFocus(const Component* owner) const;
  // Someone wants typing: the window turns its text input on while this holds.
  bool WantsText() const { return Focused() != nullptr; }

  // The edits waiting for `owner`, oldest first, and clears them; nothing for anyone else.
  std::vector<Edit> Consume(const Component* owner);
  // Applies the waiting edits to `text`: typed text is appended, Backspace removes the
  // last character (a whole UTF-8 sequence).
  Result ConsumeText(const Component* owner, std::string& text);

  // Removes the last UTF-8 character of `text`, if any.
  static void EraseLastCharacter(std::string& text);

 private:
  friend class EventSystem;
  void Deliver(const PointerDevice::Record& record);
  void PressedOn(const GameObject* hit);

  Ref<Component> owner_;
  std::vector<Edit> pending_;
};

}  // namespace engine

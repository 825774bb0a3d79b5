/*
 * Turns SDL events into PointerDevice calls, with positions mapped to reference pixels by
 * toReference_. Handle returns true for the events it passes on and false for the rest.
 * SyncTextInput works the other way, switching SDL's text input to match what TextInput wants.
 */
#include "platform/input/SdlInputFeed.h"

#include <SDL.h>

#include "platform/input/PointerDevice.h"
#include "platform/input/TextInput.h"

namespace engine {

SdlInputFeed::SdlInputFeed(PointerDevice& device, TextInput& text, ToReference toReference)
    : device_(device), text_(text), toReference_(std::move(toReference)) {}

bool SdlInputFeed::Handle(const SDL_Event& event) {
  const auto mouse = [&](float x, float y) { return toReference_(Vec2{x, y}); };
  // SDL gives finger positions as fractions of the window, so they are scaled to window units
  // first, which mouse events already use: 0.5 across a window 800 wide becomes 400.
  const auto finger = [&](const SDL_TouchFingerEvent& f) {
    return toReference_(Vec2{f.x * windowSize_.x, f.y * windowSize_.y});
  };
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL can also make mouse events from touches, marked with this id; the finger cases below
      // already handle those touches.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
        return false;
      device_.PushDown(
          mouse(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      return true;
    case SDL_MOUSEBUTTONUP:
      // The same filter as for the press, so letting go of another button does not end a left
      // press.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
        return false;
      device_.PushUp(mouse(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      return true;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
      device_.PushMove(
          mouse(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      return true;
    case SDL_FINGERDOWN:
      device_.PushFingerDown(event.tfinger.fingerId, finger(event.tfinger));
      return true;
    case SDL_FINGERMOTION:
      device_.PushFingerMove(event.tfinger.fingerId, finger(event.tfinger));
      return true;
    case SDL_FINGERUP:
      device_.PushFingerUp(event.tfinger.fingerId, finger(event.tfinger));
      return true;
    case SDL_WINDOWEVENT:
      if (event.window.event != SDL_WINDOWEVENT_LEAVE) return false;
      device_.PushLeave();
      return true;
    case SDL_TEXTINPUT:
      device_.PushText(event.text.text);
      return true;
    case SDL_KEYDOWN:
      switch (event.key.keysym.sym) {
        case SDLK_BACKSPACE:
          device_.PushKey(Key::Backspace);
          return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          device_.PushKey(Key::Enter);
          return true;
        default:
          return false;
      }
    default:
      return false;
  }
}

void SdlInputFeed::SyncTextInput() {
  const bool want = text_.WantsText();
  // SDL is called only when the wish changes, so repeated calls with the same answer do nothing.
  if (want == textOn_) return;
  textOn_ = want;
  if (want) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

}  // namespace engine

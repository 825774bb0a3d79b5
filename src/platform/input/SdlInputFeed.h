#pragma once

#include <functional>

#include "platform/core/Math.h"

union SDL_Event;

namespace engine {

class PointerDevice;
class TextInput;

// Turns the window's mouse, touch and keyboard events into PointerDevice input. The
// window owns the feed and hands it every event it polls; the device and the text input
// belong to the scene and must outlive the feed.
//
// The mouse and the first finger drive the primary pointer. Mouse events that the window
// system makes up from touches are dropped, so a tap counts once. Positions go through
// `toReference`, which the window sets up for its letterbox: a point in window
// coordinates (origin top-left, y down) to reference pixels (origin bottom-left, y up).
class SdlInputFeed {
 public:
  using ToReference = std::function<Vec2(Vec2 windowPoint)>;

  SdlInputFeed(PointerDevice& device, TextInput& text, ToReference toReference);

  // The window's size in window coordinates; touch positions arrive as fractions of it.
  void SetWindowSize(Vec2 size) { windowSize_ = size; }
  // Feeds one event; true if it was one of ours.
  bool Handle(const SDL_Event& event);
  // Turns the window's text input on while a field holds the keyboard focus, and off
  // again after. Call once a frame.
  void SyncTextInput();

 private:
  PointerDevice& device_;
  TextInput& text_;
  ToReference toReference_;
  Vec2 windowSize_{1080.0f, 1920.0f};
  bool textOn_ = true;  // the window system starts with text input on
};

}  // namespace engine

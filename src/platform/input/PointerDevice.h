#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class Scene;

// Keys that reach the focused text field besides typed text.
enum class Key { None, Backspace, Enter };

// The primary pointer as the frame sees it: the mouse, or the first finger on a touch
// screen. The event system writes it in the input phase; any component reads it during
// the frame (scene.Get<Pointer>(), or PointerDevice::Primary()). The "this frame" flags
// hold from the input phase of one frame to the input phase of the next, so a press and a
// release that arrive within one frame are both seen.
class Pointer {
 public:
  // Making the pointer makes sure an event system is there to feed it.
  explicit Pointer(Scene& scene);

  // Reference pixels (1080 x 1920, origin bottom-left, y up): the last place it was seen.
  Vec2 Position() const { return position_; }
  bool IsDown() const { return down_; }
  bool WentDownThisFrame() const { return wentDown_; }
  bool WentUpThisFrame() const { return wentUp_; }
  // The pointer is over the screen: a mouse in the window, a finger touching.
  bool IsPresent() const { return present_; }

 private:
  friend class EventSystem;

  Vec2 position_{};
  bool down_ = false;
  bool wentDown_ = false;
  bool wentUp_ = false;
  bool present_ = false;
};

// The input queue of the scene. The window backend and the headless script driver push
// what the player does, in reference pixels; the event system takes the queue in the
// next input phase and handles it in order. Everything here is main-thread only.
//
// Mouse: PushDown / PushMove / PushUp, and PushLeave when it leaves the window.
// Touch: the Finger calls, which keep the first finger that touches as the primary
// pointer and ignore the others until it lifts (a lifted finger also leaves the screen).
// A backend that also gets mouse events made up from touches must drop those, or every
// tap counts twice.
class PointerDevice {
 public:
  explicit PointerDevice(Scene& scene);

  void PushDown(Vec2 referencePx);
  void PushMove(Vec2 referencePx);
  void PushUp(Vec2 referencePx);
  void PushLeave();
  // The pointer is gone mid-gesture (the game was hidden or minimized): a press held now
  // ends as a release without a click, a drag ends where the pointer was, and the pointer
  // leaves the screen. The finger held so far is forgotten: its late moves and lift count
  // for nothing, and the next finger to touch is the primary one.
  void PushCancel();

  void PushFingerDown(std::int64_t finger, Vec2 referencePx);
  void PushFingerMove(std::int64_t finger, Vec2 referencePx);
  void PushFingerUp(std::int64_t finger, Vec2 referencePx);

  // Keyboard input for the focused text field (see TextInput): UTF-8 text as typed, and
  // the editing keys.
  void PushText(std::string utf8);
  void PushKey(Key key);

  const Pointer& Primary() const;

  struct Record {
    enum class Kind { Down, Move, Up, Leave, Cancel, Text, Key };
    Kind kind = Kind::Move;
    Vec2 position{};
    std::string text;
    engine::Key key = engine::Key::None;
  };
  std::size_t Pending() const { return queue_.size(); }

 private:
  friend class EventSystem;
  // Hands the queue over, leaving it empty for what arrives while it is handled.
  void TakeQueue(std::vector<Record>& out);

  Scene* scene_;
  std::vector<Record> queue_;
  std::int64_t primaryFinger_ = 0;
  bool fingerHeld_ = false;
};

}  // namespace engine

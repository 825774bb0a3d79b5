#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/PointerEvents.h"

namespace engine {

class Scene;

// Keys that reach the focused text field besides typed text.
enum class Key { None, Backspace, Enter };

// The pointers as the frame sees them. The event system writes it in the input phase; any
// component reads it during the frame (scene.Get<Pointer>(), or PointerDevice::Primary()).
// The "this frame" flags hold from the input phase of one frame to the input phase of the
// next, so a press and a release that arrive within one frame are both seen.
class Pointer {
 public:
  // Making the pointer makes sure an event system is there to feed it.
  explicit Pointer(Scene& scene);

  // Reference pixels (1080 x 1920, origin bottom-left, y up): where a pointer was last
  // seen. While the event system hands out one pointer's event, it is that pointer's place,
  // so a handler that asks where the pointer is hears of the finger it is handling.
  Vec2 Position() const { return position_; }
  // Some pointer is held down / went down / went up during this frame.
  bool IsDown() const { return held_ != 0; }
  bool WentDownThisFrame() const { return wentDown_ != 0; }
  bool WentUpThisFrame() const { return wentUp_ != 0; }
  // Some pointer is over the screen: a mouse in the window, a finger touching.
  bool IsPresent() const { return present_ != 0; }
  // The same for each pointer, as bit sets: bit n is pointer n.
  std::uint32_t HeldSet() const { return held_; }
  std::uint32_t WentDownSet() const { return wentDown_; }
  std::uint32_t WentUpSet() const { return wentUp_; }
  std::uint32_t PresentSet() const { return present_; }
  static constexpr std::uint32_t Bit(PointerId id) {
    return id >= 0 && id < kMaxPointers ? std::uint32_t{1} << id : 0u;
  }
  // Every stretch a pointer moved while held during this frame's input, in order (a move
  // that ends in the release included), each with the pointer that made it. A fast slide
  // reaches the frame as a few far apart samples; what lies between two of them is on
  // these straight lines.
  struct Stretch {
    Vec2 from{}, to{};
    PointerId pointer = kMousePointer;
  };
  const std::vector<Stretch>& HeldMoves() const { return heldMoves_; }

 private:
  friend class EventSystem;

  Vec2 position_{};
  std::uint32_t held_ = 0;
  std::uint32_t wentDown_ = 0;
  std::uint32_t wentUp_ = 0;
  std::uint32_t present_ = 0;
  std::vector<Stretch> heldMoves_;
};

// The input queue of the scene. The window backend and the headless script driver push
// what the player does, in reference pixels; the event system takes the queue in the
// next input phase and handles it in order. Everything here is main-thread only.
//
// Mouse: PushDown / PushMove / PushUp, and PushLeave when it leaves the window.
// Touch: the Finger calls. Every finger is a pointer of its own, numbered from 1 while it
// touches (the backend's finger ids can be anything); a lifted finger also leaves the
// screen. A finger beyond kMaxPointers - 1 at once is ignored until it lifts. A backend
// that also gets mouse events made up from touches must drop those, or every tap counts
// twice.
class PointerDevice {
 public:
  explicit PointerDevice(Scene& scene);

  void PushDown(Vec2 referencePx);
  void PushMove(Vec2 referencePx);
  void PushUp(Vec2 referencePx);
  void PushLeave();
  // The pointer is gone mid-gesture (the game was hidden or minimized): a press held now
  // ends as a release without a click, a drag ends where the pointer was, and the pointer
  // leaves the screen; so for every finger. The fingers held so far are forgotten: their
  // late moves and lifts count for nothing.
  void PushCancel();

  void PushFingerDown(std::int64_t finger, Vec2 referencePx);
  void PushFingerMove(std::int64_t finger, Vec2 referencePx);
  void PushFingerUp(std::int64_t finger, Vec2 referencePx);

  // Keyboard input for the focused text field (see TextInput): UTF-8 text as typed, and
  // the editing keys.
  void PushText(std::string utf8);
  void PushKey(Key key);

  const Pointer& Primary() const;

  // The same by pointer number, as a script plays several fingers (1 and up; 0 is the
  // mouse's calls above).
  void PushDown(PointerId pointer, Vec2 referencePx);
  void PushMove(PointerId pointer, Vec2 referencePx);
  void PushUp(PointerId pointer, Vec2 referencePx);
  void PushLeave(PointerId pointer);

  struct Record {
    enum class Kind { Down, Move, Up, Leave, Cancel, Text, Key };
    Kind kind = Kind::Move;
    Vec2 position{};
    std::string text;
    engine::Key key = engine::Key::None;
    PointerId pointer = kMousePointer;
  };
  std::size_t Pending() const { return queue_.size(); }

 private:
  friend class EventSystem;
  // Hands the queue over, leaving it empty for what arrives while it is handled.
  void TakeQueue(std::vector<Record>& out);

  // The pointer number the backend's finger holds, or -1 (a new one takes a free number).
  PointerId FingerPointer(std::int64_t finger, bool take);

  Scene* scene_;
  std::vector<Record> queue_;
  struct Finger {
    std::int64_t id = 0;
    bool touching = false;
  };
  std::array<Finger, kMaxPointers> fingers_{};  // by pointer number; 0 (the mouse) unused
};

}  // namespace engine

/*
 * Queues the player's input as records, in the order it arrives, until the event system swaps the
 * queue out. Mouse and finger calls both end in the pushes that take a pointer number, which drop
 * a number outside 0 to kMaxPointers - 1. Fingers pass through a table that ties a backend id to a
 * number from its down until its lift or a cancel.
 */
#include "platform/input/PointerDevice.h"

#include "platform/input/EventSystem.h"
#include "platform/scene/Scene.h"

namespace engine {

Pointer::Pointer(Scene& scene) {
  scene.Get<EventSystem>();
}

PointerDevice::PointerDevice(Scene& scene) : scene_(&scene) {
  scene.Get<EventSystem>();
}

void PointerDevice::PushDown(Vec2 referencePx) {
  PushDown(kMousePointer, referencePx);
}

void PointerDevice::PushMove(Vec2 referencePx) {
  PushMove(kMousePointer, referencePx);
}

void PointerDevice::PushUp(Vec2 referencePx) {
  PushUp(kMousePointer, referencePx);
}

void PointerDevice::PushLeave() {
  PushLeave(kMousePointer);
}

void PointerDevice::PushDown(PointerId pointer, Vec2 referencePx) {
  if (pointer < 0 || pointer >= kMaxPointers) return;
  queue_.push_back({Record::Kind::Down, referencePx, {}, Key::None, pointer});
}

void PointerDevice::PushMove(PointerId pointer, Vec2 referencePx) {
  if (pointer < 0 || pointer >= kMaxPointers) return;
  queue_.push_back({Record::Kind::Move, referencePx, {}, Key::None, pointer});
}

void PointerDevice::PushUp(PointerId pointer, Vec2 referencePx) {
  if (pointer < 0 || pointer >= kMaxPointers) return;
  queue_.push_back({Record::Kind::Up, referencePx, {}, Key::None, pointer});
}

void PointerDevice::PushLeave(PointerId pointer) {
  if (pointer < 0 || pointer >= kMaxPointers) return;
  queue_.push_back({Record::Kind::Leave, {}, {}, Key::None, pointer});
}

void PointerDevice::PushCancel() {
  for (Finger& f : fingers_)
    f.touching = false;
  // One record stands for every pointer, so its pointer field keeps the default and means nothing
  // here.
  queue_.push_back({Record::Kind::Cancel, {}, {}, Key::None});
}

// The search for a held number must cover the whole table before a free one is taken. With finger
// 70 on 1 and 71 on 2, a lift of 70 frees 1, yet a repeated down of 71 must still find 2.
PointerId PointerDevice::FingerPointer(std::int64_t finger, bool take) {
  for (PointerId p = 1; p < kMaxPointers; ++p) {
    if (fingers_[p].touching && fingers_[p].id == finger) return p;
  }
  if (!take) return -1;
  for (PointerId p = 1; p < kMaxPointers; ++p) {
    if (!fingers_[p].touching) {
      fingers_[p] = {finger, true};
      return p;
    }
  }
  // With 1 to 15 taken, a sixteenth finger gets -1. Its moves stay ignored even after a number
  // comes free, since only a down takes one.
  return -1;
}

void PointerDevice::PushFingerDown(std::int64_t finger, Vec2 referencePx) {
  // A second down of a finger already touching counts as its move (see EventSystem).
  const PointerId p = FingerPointer(finger, true);
  if (p > 0) PushDown(p, referencePx);
}

void PointerDevice::PushFingerMove(std::int64_t finger, Vec2 referencePx) {
  const PointerId p = FingerPointer(finger, false);
  if (p > 0) PushMove(p, referencePx);
}

void PointerDevice::PushFingerUp(std::int64_t finger, Vec2 referencePx) {
  const PointerId p = FingerPointer(finger, false);
  if (p <= 0) return;
  // The number can be freed first: the up and the leave are queued before any later down that
  // reuses it.
  fingers_[p].touching = false;
  PushUp(p, referencePx);
  PushLeave(p);
}

void PointerDevice::PushText(std::string utf8) {
  if (utf8.empty()) return;
  queue_.push_back({Record::Kind::Text, {}, std::move(utf8), Key::None});
}

void PointerDevice::PushKey(Key key) {
  if (key == Key::None) return;
  queue_.push_back({Record::Kind::Key, {}, {}, key});
}

const Pointer& PointerDevice::Primary() const {
  return scene_->Get<Pointer>();
}

void PointerDevice::TakeQueue(std::vector<Record>& out) {
  // Without the clear, the swap would put the caller's old records back in the queue.
  out.clear();
  out.swap(queue_);
}

}  // namespace engine

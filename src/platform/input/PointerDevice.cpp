/*
 * Collects input as Records, in arrival order, until the event system takes them. The finger calls
 * first narrow several touches down to one, then go through the same PushDown, PushMove and PushUp
 * as the mouse.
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
  queue_.push_back({Record::Kind::Down, referencePx, {}, Key::None});
}

void PointerDevice::PushMove(Vec2 referencePx) {
  queue_.push_back({Record::Kind::Move, referencePx, {}, Key::None});
}

void PointerDevice::PushUp(Vec2 referencePx) {
  queue_.push_back({Record::Kind::Up, referencePx, {}, Key::None});
}

void PointerDevice::PushLeave() {
  queue_.push_back({Record::Kind::Leave, {}, {}, Key::None});
}

void PointerDevice::PushCancel() {
  // Cleared at the push, not when the Cancel is handled, so a finger landing right after it is
  // accepted and its Down queues behind the Cancel.
  fingerHeld_ = false;
  queue_.push_back({Record::Kind::Cancel, {}, {}, Key::None});
}

void PointerDevice::PushFingerDown(std::int64_t finger, Vec2 referencePx) {
  if (fingerHeld_) return;
  fingerHeld_ = true;
  primaryFinger_ = finger;
  PushDown(referencePx);
}

void PointerDevice::PushFingerMove(std::int64_t finger, Vec2 referencePx) {
  if (fingerHeld_ && finger == primaryFinger_) PushMove(referencePx);
}

void PointerDevice::PushFingerUp(std::int64_t finger, Vec2 referencePx) {
  if (!fingerHeld_ || finger != primaryFinger_) return;
  fingerHeld_ = false;
  // The Up must precede the Leave: handling an Up marks the pointer present again, so the other
  // order would keep the hover after the finger lifted.
  PushUp(referencePx);
  PushLeave();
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
  out.clear();
  out.swap(queue_);
}

}  // namespace engine

#pragma once

#include "platform/scene/Ref.h"

namespace engine {

namespace detail {
class SingletonSlotBase {
 public:
  SingletonSlotBase();
  virtual ~SingletonSlotBase();
  SingletonSlotBase(const SingletonSlotBase&) = delete;
  SingletonSlotBase& operator=(const SingletonSlotBase&) = delete;
  virtual void Clear() = 0;
};
// Clears every slot; the scene calls it when it is torn down.
void ClearAllSingletonSlots();
}  // namespace detail

// The static slot of a scene singleton (a manager). A component registers itself when it
// is created if the slot is empty, and the slot empties when the component is destroyed
// (the slot holds a weak handle) or the scene is torn down. Declare it as a static member:
//   static inline engine::SingletonSlot<ViewManager> instance;
template <class T>
class SingletonSlot final : public detail::SingletonSlotBase {
 public:
  T* Get() const { return ref_.Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  // Registers `candidate` unless a live instance holds the slot; true when it did.
  bool TryRegister(T* candidate) {
    if (ref_.Get() != nullptr) return false;
    ref_ = candidate;
    return true;
  }
  void Clear() override { ref_.Reset(); }

 private:
  Ref<T> ref_;
};

}  // namespace engine

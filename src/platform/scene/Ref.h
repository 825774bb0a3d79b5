#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

// Everything that a Ref can name: game objects and components. The scene owns them; the
// handle table maps a handle to the live entity or to nothing.
class SceneEntity {
 public:
  SceneEntity();
  virtual ~SceneEntity();
  SceneEntity(const SceneEntity&) = delete;
  SceneEntity& operator=(const SceneEntity&) = delete;

  std::uint64_t Handle() const { return handle_; }
  // True from the moment the entity is destroyed (not when it is freed).
  bool IsDestroyed() const { return destroyed_; }

 protected:
  // Called by the scene when the entity is destroyed: every Ref to it resolves to null
  // from now on, although the memory stays valid until the end of the frame.
  void MarkDestroyed();

 private:
  std::uint64_t handle_;
  bool destroyed_ = false;
};

namespace detail {
// The table of live entities. Main thread only.
SceneEntity* ResolveHandle(std::uint64_t handle);
std::uint64_t AllocateHandle(SceneEntity* entity);
void ReleaseHandle(std::uint64_t handle);
std::size_t LiveHandleCount();
}  // namespace detail

// A weak, generational handle to a scene entity: a slot index and a generation packed in
// 64 bits, zero meaning null. It resolves to null once the entity is destroyed, also when
// its slot has been reused since. Resolve it at every use; keep the raw pointer only for
// the duration of a call.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* entity) : handle_(entity ? entity->Handle() : 0) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const {
    SceneEntity* e = detail::ResolveHandle(handle_);
    return e ? static_cast<T*>(e) : nullptr;
  }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  std::uint64_t Handle() const { return handle_; }
  void Reset() { handle_ = 0; }

  bool operator==(const Ref& o) const { return handle_ == o.handle_; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  std::uint64_t handle_ = 0;
};

}  // namespace engine

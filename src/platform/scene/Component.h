#pragma once

#include <type_traits>

#include "platform/routine/RoutineHandle.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Ref.h"

namespace engine {

class GameObject;
class Routine;
class Scene;

// The base of every behaviour in the scene. A component belongs to one game object, which
// owns it; the scene calls its hooks:
//   OnCreated      once, when the object is made (a scene's or template's objects are all
//                  created, fields set, before any of their hooks run);
//   OnActivated    each time the object becomes active in the hierarchy (also right after
//                  OnCreated when it starts out active);
//   OnDeactivated  each time it stops being active in the hierarchy (and when it is
//                  destroyed while active);
//   OnStart        once, before the first frame in which it is active;
//   OnFrame        every frame while it is active, in hierarchy order;
//   OnDestroyed    once, when it or its object is destroyed.
// Input handlers are opt-in interfaces (platform/input).
class Component : public SceneEntity {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject* Object() const { return object_; }
  Scene& GetScene() const;
  // The object is active in the hierarchy and the component is not destroyed.
  bool IsActiveAndAlive() const;

  // Starts a routine bound to this component: its first pass runs now, inside the call,
  // and it never resumes once this component is destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);

 protected:
  virtual void OnCreated() {}
  virtual void OnActivated() {}
  virtual void OnDeactivated() {}
  virtual void OnStart() {}
  virtual void OnFrame(float /*dt*/) {}
  virtual void OnDestroyed() {}

 private:
  friend class GameObject;
  friend class Scene;
  template <class T>
  friend T* ComponentAs(Component* c);

  GameObject* object_ = nullptr;
  component_type::Id typeId_ = component_type::kUntracked;  // its exact type, once attached
  bool created_ = false;                                    // OnCreated has run
  bool activeHeard_ = false;  // the last activation hook that ran was OnActivated
  bool started_ = false;      // OnStart has run
  bool startQueued_ = false;  // waiting in the scene's start list
};

template <class T>
T* ComponentAs(Component* c) {
  namespace ct = component_type;
  using Plain = std::remove_cv_t<T>;
  const ct::Id query = ct::QueryId<Plain>();
  if (!c || query == ct::kUntracked || c->typeId_ == ct::kUntracked) return dynamic_cast<T*>(c);
  std::atomic<std::uint8_t>& cell = ct::Cell(c->typeId_, query);
  const std::uint8_t known = cell.load(std::memory_order_relaxed);
  if (known == ct::kNo) return nullptr;
  if constexpr (std::is_base_of_v<Component, Plain>) {
    if (known == ct::kYes) return static_cast<T*>(c);
  }
  T* t = dynamic_cast<T*>(c);
  cell.store(t ? ct::kYes : ct::kNo, std::memory_order_relaxed);
  return t;
}

}  // namespace engine

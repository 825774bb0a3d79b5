#pragma once

#include "platform/routine/RoutineHandle.h"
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

  GameObject* object_ = nullptr;
  bool created_ = false;      // OnCreated has run
  bool activeHeard_ = false;  // the last activation hook that ran was OnActivated
  bool started_ = false;      // OnStart has run
  bool startQueued_ = false;  // waiting in the scene's start list
};

}  // namespace engine

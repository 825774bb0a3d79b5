/*
 * Reaches the scene through the owning object, so starting or stopping a routine needs an attached
 * component.
 */
#include "platform/scene/Component.h"

#include "platform/routine/Routine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace engine {

Scene& Component::GetScene() const {
  return object_->GetScene();
}

bool Component::IsActiveAndAlive() const {
  return !IsDestroyed() && object_ && object_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // A Ref to a destroyed component resolves to null, so the routine would have no live owner.
  if (IsDestroyed()) return {};
  return GetScene().Routines().Start(std::move(routine), Ref<Component>(this));
}

void Component::StopRoutine(RoutineHandle handle) {
  GetScene().Routines().Stop(handle);
}

}  // namespace engine

/*
 * Tries the object's components in a fixed order, RectTransform, Collider2D, then SpriteRenderer,
 * and the first one found decides the point. UI corners are used as they are, while world points
 * go through the Camera.
 */
#include "platform/ui/ScreenHitCenter.h"

#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"

namespace engine {

std::optional<Vec2> ScreenHitCenter(const GameObject* object) {
  if (!object || object->IsDestroyed() || !object->ActiveInHierarchy()) return std::nullopt;
  if (const auto* rt = object->GetComponent<RectTransform>()) {
    Vec2 c[4];
    rt->WorldCorners(c);
    // Opposite corners average to the centre, even when the rectangle is turned.
    return (c[0] + c[2]) * 0.5f;
  }
  Scene& scene = object->GetScene();
  if (const auto* collider = object->GetComponent<Collider2D>()) {
    const Vec2 w = collider->WorldCenter();
    return scene.Get<Camera>().WorldToScreen({w.x, w.y, 0.0f});
  }
  if (object->GetComponent<SpriteRenderer>()) {
    return scene.Get<Camera>().WorldToScreen(object->Position());
  }
  return std::nullopt;
}

}  // namespace engine

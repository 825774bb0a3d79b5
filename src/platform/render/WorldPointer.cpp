#include "platform/render/WorldPointer.h"

#include "platform/physics/WorldHitProvider.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

namespace engine {

void UseMainCameraForWorldHits(Scene& scene) {
  // The provider belongs to the scene, so the scene outlives the conversion it keeps.
  Scene* s = &scene;
  scene.Get<WorldHitProvider>().SetScreenToWorld([s](Vec2 px) {
    return s->Get<Camera>().ScreenToWorld({px.x, px.y, 10.0f}).XY();
  });
}

}  // namespace engine

#pragma once

namespace engine {

class Scene;

// Points the world's touches through the scene's main camera: the world hit provider turns
// screen points into world points with Camera::ScreenToWorld (on the table's plane), so
// that colliders are hit where they are drawn, also on a taller screen. The render system
// does it when it is made with a renderer.
void UseMainCameraForWorldHits(Scene& scene);

}  // namespace engine

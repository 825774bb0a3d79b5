#pragma once

namespace engine {

class Scene;

// The places in a frame where a facility outside the scene model does its work. A frame
// runs: the main-thread queue, Input, every component's OnFrame, the routines, Tweens,
// the freeing of destroyed objects, then Render.
enum class FramePhase { Input, Tweens, Render };

// A facility stepped by the frame loop (the event system, the tween engine, a renderer).
// Systems are owned by the scene (Scene::Emplace / Scene::Get) and stepped in the order of
// their phase, then in the order they were added.
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void Step(Scene& scene, float dt) = 0;
};

}  // namespace engine

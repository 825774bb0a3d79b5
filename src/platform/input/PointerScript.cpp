/*
 * Queues gesture steps and plays the front one at each Advance, pushing one Down, Move or Up into
 * the PointerDevice. A finished step is popped; only a glide can stay at the front over several
 * calls. The position in at_ carries over, so a glide starts, and a Release lands, where the step
 * before it ended.
 */
#include "platform/input/PointerScript.h"

#include <algorithm>

#include "platform/input/PointerDevice.h"
#include "platform/scene/Scene.h"

namespace engine {

PointerScript::PointerScript(Scene& scene) : scene_(&scene) {
  scene.Get<PointerDevice>();
}

void PointerScript::Tap(Vec2 referencePx) {
  Press(referencePx);
  steps_.push_back({Step::Kind::Up, referencePx});
}

void PointerScript::Press(Vec2 referencePx) {
  steps_.push_back({Step::Kind::Down, referencePx});
}

void PointerScript::Move(Vec2 referencePx) {
  steps_.push_back({Step::Kind::Move, referencePx});
}

void PointerScript::Release() {
  // Up wherever the pointer is when the step plays.
  Step up{Step::Kind::Up};
  up.inPlace = true;
  steps_.push_back(up);
}

void PointerScript::Glide(Vec2 to, float seconds) {
  steps_.push_back({Step::Kind::Glide, to, std::max(seconds, 0.0f)});
}

void PointerScript::Drag(Vec2 from, Vec2 to, float seconds) {
  Press(from);
  Glide(to, seconds);
  steps_.push_back({Step::Kind::Up, to});
}

void PointerScript::Advance() {
  if (steps_.empty()) return;
  PointerDevice& device = scene_->Get<PointerDevice>();
  Step& step = steps_.front();
  switch (step.kind) {
    case Step::Kind::Down:
      at_ = step.to;
      device.PushDown(at_);
      break;
    case Step::Kind::Move:
      at_ = step.to;
      device.PushMove(at_);
      break;
    case Step::Kind::Up:
      if (!step.inPlace) at_ = step.to;
      device.PushUp(at_);
      break;
    case Step::Kind::Glide: {
      // The start is taken when the glide first plays, since steps queued ahead of it can still
      // move at_.
      if (!step.started) {
        step.started = true;
        step.from = at_;
      }
      step.elapsed += scene_->DeltaTime();
      // Frame times summed in floats fall a hair short of a duration made of whole frames.
      const bool done = step.elapsed >= step.seconds * (1.0f - 1e-5f);
      // A glide of 0.5 s from x 0 to 100 at 0.125 s a frame pushes 25, 50, 75 and 100. A zero
      // duration counts as done at once, which keeps it out of the division.
      const float t = done ? 1.0f : step.elapsed / step.seconds;
      at_ = t >= 1.0f ? step.to : step.from + (step.to - step.from) * t;
      device.PushMove(at_);
      if (t < 1.0f) return;
      break;
    }
  }
  steps_.pop_front();
}

}  // namespace engine

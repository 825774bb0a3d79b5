/*
 * Plays queued gesture steps into the PointerDevice, one step's part per Advance. The public calls
 * only append steps; Advance works on the front one and pops it when it is finished. The place of
 * each finger is kept between steps, so a glide or an in-place up starts where the last step left
 * it.
 */
#include "platform/input/PointerScript.h"

#include <algorithm>

#include "platform/input/PointerDevice.h"
#include "platform/scene/Scene.h"

namespace engine {

PointerScript::PointerScript(Scene& scene) : scene_(&scene) {
  scene.Get<PointerDevice>();
}

void PointerScript::Tap(Vec2 referencePx, int finger) {
  Press(referencePx, finger);
  steps_.push_back({Step::Kind::Up, referencePx, 0.0f, finger});
}

void PointerScript::Press(Vec2 referencePx, int finger) {
  steps_.push_back({Step::Kind::Down, referencePx, 0.0f, finger});
}

void PointerScript::Move(Vec2 referencePx, int finger) {
  steps_.push_back({Step::Kind::Move, referencePx, 0.0f, finger});
}

// The place can't be filled in here, as glides queued earlier may not have played yet.
void PointerScript::Release(int finger) {
  // Up wherever the pointer is when the step plays.
  Step up{Step::Kind::Up, {}, 0.0f, finger};
  up.inPlace = true;
  steps_.push_back(up);
}

void PointerScript::Glide(Vec2 to, float seconds, int finger) {
  // A negative duration becomes 0, which Advance finishes in one frame without dividing by it.
  steps_.push_back({Step::Kind::Glide, to, std::max(seconds, 0.0f), finger});
}

void PointerScript::Drag(Vec2 from, Vec2 to, float seconds, int finger) {
  Press(from, finger);
  Glide(to, seconds, finger);
  steps_.push_back({Step::Kind::Up, to, 0.0f, finger});
}

void PointerScript::Advance() {
  if (steps_.empty()) return;
  PointerDevice& device = scene_->Get<PointerDevice>();
  Step& step = steps_.front();
  const int finger = step.finger;
  // A reference into the map, so the lambdas below send the place a case has just written. A
  // finger's first use creates its entry.
  Vec2& at = at_[finger];
  const auto down = [&] {
    if (finger == 0) {
      device.PushDown(at);
    } else {
      device.PushFingerDown(finger, at);
    }
  };
  const auto move = [&] {
    if (finger == 0) {
      device.PushMove(at);
    } else {
      device.PushFingerMove(finger, at);
    }
  };
  switch (step.kind) {
    case Step::Kind::Down:
      at = step.to;
      down();
      break;
    case Step::Kind::Move:
      at = step.to;
      move();
      break;
    case Step::Kind::Up:
      if (!step.inPlace) at = step.to;
      if (finger == 0) {
        device.PushUp(at);
      } else {
        device.PushFingerUp(finger, at);
      }
      break;
    case Step::Kind::Glide: {
      if (!step.started) {
        step.started = true;
        step.from = at;
      }
      // Time is added before the move, so the first frame already travels. A 0.5 s glide at 0.25 s
      // a frame sends the halfway point, then the end.
      step.elapsed += scene_->DeltaTime();
      // Frame times summed in floats fall a hair short of a duration made of whole frames.
      const bool done = step.elapsed >= step.seconds * (1.0f - 1e-5f);
      const float t = done ? 1.0f : step.elapsed / step.seconds;
      at = t >= 1.0f ? step.to : step.from + (step.to - step.from) * t;
      move();
      // Returning before the pop keeps the glide in front, which also holds back the steps of
      // other fingers.
      if (t < 1.0f) return;
      break;
    }
  }
  steps_.pop_front();
}

}  // namespace engine

#pragma once

#include "platform/scene/Component.h"

namespace toyswap {

// Turns its object about its own z axis at a constant speed, in game time, so a second of
// play turns it by Speed degrees whatever the frame rate. It turns only while active.
class LoadingAnimation : public engine::Component {
 public:
  float Speed = 30.0f;  // degrees per second; the scene may set another

 protected:
  void OnFrame(float dt) override;
};

}  // namespace toyswap

#pragma once

#include "platform/scene/Component.h"

namespace toyswap {

// A short effect that plays once where it is placed (the stars where a toy lands, the
// sparkle of a popped bubble): it grows, spins a little and fades, then removes its own
// object.
class EffectBurst : public engine::Component {
 public:
  float Duration = 0.5f;
  float GrowTo = 1.6f;  // scale at the end, times the scale it starts with
  float SpinDegrees = 40.0f;

 protected:
  void OnStart() override;
};

}  // namespace toyswap

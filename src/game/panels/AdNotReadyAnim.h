#pragma once

#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace toyswap {

// A self-hiding notice: each time its object is shown it grows to 1.4 times its unit size,
// stays a second and shrinks away, then deactivates its own object (1.8 s in all), so code
// that shows it never hides it. Showing it while it is still up does not restart it.
class AdNotReadyAnim : public engine::Component {
 protected:
  void OnActivated() override;

 private:
  engine::Sequence Animsequence;
};

}  // namespace toyswap

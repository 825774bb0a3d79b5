#pragma once

#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace toyswap {

// A self-hiding message (the bot's refusal is one): each time its object is shown it pops
// in with a little wobble, stays a second, shrinks away and deactivates its own object
// (1.85 s in all), so code that shows it never hides it. Showing it while it is still up
// does not restart it.
class AddMoreAnim : public engine::Component {
 protected:
  void OnActivated() override;

 private:
  engine::Sequence AnimateSequence;
};

}  // namespace toyswap

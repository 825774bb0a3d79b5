#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace toyswap {

// Gives the button on its own object a click: the sound "Click" as the finger goes down
// on it (the touch's answer in its own frame, with the button's pressed tint), and a short
// punch of its scale on every click. It plays the sound itself, so a button that carries
// it needs no ButtonSound (with both it would click twice). The rest size is the local
// scale the button has before its first active frame; each click puts the button back to
// it before it punches, so fast clicks never leave it grown or shrunk. The component owns
// its punch and kills it, without completing it, before the next.
class ClickResize : public engine::Component {
 protected:
  void OnStart() override;

 private:
  void Clicked();

  engine::Sequence AnimSequence;
  engine::Vec3 StartSize{1.0f, 1.0f, 1.0f};
};

}  // namespace toyswap

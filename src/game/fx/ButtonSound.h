#pragma once

#include "platform/scene/Component.h"

namespace toyswap {

// Gives the button on its own object the "Click" sound, as the finger goes down on it (the
// touch is answered at once; the button acts on release). The listener is added once, before
// the component's first active frame, and stays for the button's life; the audio manager is
// looked up at each click, so the button holds nothing of it.
class ButtonSound : public engine::Component {
 protected:
  void OnStart() override;

 private:
  static void Playsound();
};

}  // namespace toyswap

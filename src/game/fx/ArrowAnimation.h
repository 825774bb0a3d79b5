#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class Image;
}

namespace toyswap {

// Swings the pointing arrow on its own object back and forth along its anchored x: to -45,
// then to -120, over and over, each swing starting again from where the arrow stood when
// the swinging began. It starts when the arrow is made and runs for as long as the arrow
// exists; the looping sequence belongs to the arrow and dies with it.
class ArrowAnimation : public engine::Component {
 protected:
  void OnCreated() override;

 private:
  engine::Ref<engine::Image> arrow;
};

}  // namespace toyswap

#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace toyswap {

// The modal pop-up: each time its object is shown it dims the background, scales its box
// in and locks the trade table; CloseContainer plays the reverse and gives the table back
// only once the closing has finished. The lock is taken at every opening and returned only
// by a closing: a pop-up hidden some other way leaves the table locked until the next game
// reset. It owns its one running sequence (opening or closing) and stops it before the next.
class PopUp : public engine::Component {
 public:
  engine::Ref<engine::Image> BackgroundImage;      // the dim behind the box
  engine::Ref<engine::GameObject> PopUpContainer;  // the box

  // Bound to the pop-up's close button.
  void CloseContainer();

 protected:
  void OnActivated() override;

 private:
  engine::Sequence AnimSequence;
};

}  // namespace toyswap

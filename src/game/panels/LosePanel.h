#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace toyswap {

// The card shown when a trade game is lost (the player stopped it). It animates in with the sound "Lost" each time
// it is shown; its button starts a game reset and hides it. It owns its show sequence and
// stops it before it builds the next.
class LosePanel : public engine::Component {
 public:
  engine::Ref<engine::Image> Background;  // the dimming background
  engine::Ref<engine::GameObject> LoseBtn;
  engine::Ref<engine::GameObject> TitleObject;
  engine::Ref<engine::GameObject> EmojiObject;
  engine::Ref<engine::GameObject> PopItButton;
  engine::Ref<engine::GameObject> Card;     // the card under the content, shown first
  engine::Ref<engine::GameObject> Message;  // what happened, in words

  // The panel's button: a game reset (the table toys are back with the player already),
  // then the panel hides.
  void Lose();

 protected:
  void OnActivated() override;

 private:
  engine::Sequence LoseSequence;
};

}  // namespace toyswap

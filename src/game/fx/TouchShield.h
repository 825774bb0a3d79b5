#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Singleton.h"

namespace engine {
class GameObject;
}

namespace toyswap {

// Keeps a quick second touch from reaching what a screen change has just revealed: the
// second tap of a double tap on a button that closes its screen would otherwise land on
// whatever lay under it (the menu's buttons under the consent's Accept, the shelf under a
// card's Claim). Raise shows an invisible sheet over every screen for a moment of game
// time; it takes the touches and does nothing with them, then goes by itself.
//
// A scene singleton on an object that stays active; Shield is its sheet, hidden at rest.
class TouchShield : public engine::Component {
 public:
  static inline engine::SingletonSlot<TouchShield> instance;
  static TouchShield* Instance() { return instance.Get(); }

  // How long a revealed screen ignores touches: longer than the pause between the taps of
  // a quick double tap, short enough that a deliberate touch is never missed.
  static constexpr float kRevealSeconds = 0.25f;

  engine::Ref<engine::GameObject> Shield;

  // Shields for `seconds` from now (a longer shield already up is kept).
  void Raise(float seconds = kRevealSeconds);
  bool IsUp() const { return left_ > 0.0f; }

 protected:
  void OnCreated() override;
  void OnFrame(float dt) override;

 private:
  float left_ = 0.0f;
};

// Raises the scene's shield, where there is one.
void ShieldTouches();

}  // namespace toyswap

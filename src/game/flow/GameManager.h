#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"
#include "platform/scene/Template.h"

namespace toyswap {

// Owns the game reset, the one way a fresh trade game begins, and two effect templates
// that other components place in the scene. A scene singleton; a duplicate destroys its
// own object.
class GameManager : public engine::Component {
 public:
  static inline engine::SingletonSlot<GameManager> instance;
  static GameManager* Instance() { return instance.Get(); }

  engine::Template ParticleThing;   // placed on a pop-it bubble when it pops
  engine::Template StarsParticles;  // placed where a toy lands on the table
  engine::Event OnResetGame;        // the game reset; its listeners run at once

  // Starts a game reset.
  void Reset() { OnResetGame.Invoke(); }

 protected:
  void OnCreated() override;
};

}  // namespace toyswap

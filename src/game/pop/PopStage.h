#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"
#include "platform/tween/Tween.h"

namespace engine {
class GameObject;
}

namespace toyswap {

// Where the pop screen stands its board: in the band between the top bar and the shelf's
// tabs, as large as the band and the screen's width allow (up to MaxSize across), standing
// just over the tabs, so that no empty band is left under the board on any screen shape (a
// taller screen leaves its extra room above it, as the trade table does). A board that
// comes in (picked from the shelf) springs up from nothing. A scene singleton on the pop
// screen's canvas; without one a board stays where it was put.
class PopStage : public engine::Component {
 public:
  static inline engine::SingletonSlot<PopStage> instance;
  static PopStage* Instance() { return instance.Get(); }

  static constexpr float kComeInSeconds = 0.3f;

  float ArtSize = 1.0f;      // the board's picture across at scale 1, in world units
  float MaxSize = 1.0f;      // the most it is drawn across, in world units
  float TopInset = 0.0f;     // world units kept free under the screen's top edge
  float BottomInset = 0.0f;  // and over its bottom edge (the shelf with its tabs)

  // Fits the board to the screen; `comeIn` springs it up from nothing.
  static void Place(engine::GameObject* board, bool comeIn);
  // The board's place and scale on the screen as it is now.
  engine::Vec3 Spot() const;
  float Scale() const;

 protected:
  void OnCreated() override;
  void OnFrame(float dt) override;

 private:
  void Fit(engine::GameObject* board, bool comeIn);

  float fittedTo_ = -1.0f;  // the camera's half-height the board was fitted to
  engine::Tween comeIn_;
};

}  // namespace toyswap

#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Singleton.h"
#include "platform/tween/Tween.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace toyswap {

class CoinsUI;

// Coins paid, seen: a handful of coins burst out of a point on the screen and fly, one
// after another, into the coin counter; each landing bumps the counter, and the counter's
// count-up waits for the first of them. The coins are pictures on this component's canvas
// (over the panels), each removing itself as it lands; they touch nothing of the economy,
// which has paid before they leave.
class CoinFlight : public engine::Component {
 public:
  static inline engine::SingletonSlot<CoinFlight> instance;
  static CoinFlight* Instance() { return instance.Get(); }

  static constexpr int kCoins = 8;
  static constexpr float kCoinSize = 92.0f;  // reference pixels
  static constexpr float kBurst = 150.0f;    // how far they spring out first
  static constexpr float kBurstSeconds = 0.18f;
  static constexpr float kStagger = 0.05f;  // between two coins' flights
  static constexpr float kFlightSeconds = 0.45f;

  engine::SpriteHandle CoinSprite;
  engine::Ref<engine::RectTransform> Target;  // where the coins land: the counter's coin
  engine::Ref<engine::GameObject> Bump;       // punched as each lands: the counter
  engine::Ref<CoinsUI> Counter;

  // Coins from the middle of `from` (a UI element) to the counter, on the scene's flight
  // (nothing without one, or without `from`), and a buzz of the phone.
  static void ToCounter(const engine::GameObject* from);
  // The same from a point on the screen, in reference pixels.
  void Launch(engine::Vec2 from);

  // Seconds from a launch until its first coin lands (the counter starts counting then).
  static constexpr float FirstLanding() { return kBurstSeconds + kFlightSeconds; }
  std::int32_t InFlight() const { return inFlight_; }

 protected:
  void OnCreated() override;

 private:
  void Landed();

  std::int32_t inFlight_ = 0;
  engine::Tween bump_;
};

}  // namespace toyswap

#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class Text;
}

namespace toyswap {

// The coin counter: shows the balance and follows every change of it.
class CoinsUI : public engine::Component {
 public:
  engine::Ref<engine::Text> Coins;

  void UpdateCoins();

 protected:
  void OnStart() override;
};

}  // namespace toyswap

#pragma once

#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class Text;
}

namespace toyswap {

// The panel over the trade screen after a won trade: it shows the winnings and offers a
// plain claim or a multiplied one through a rewarded advertisement.
class WinPanel : public engine::Component {
 public:
  engine::Ref<engine::Text> EarnedText;  // "Earned: " followed by the winnings

  // Stores the winnings and labels the earned bar; the screen director calls it before it
  // shows the panel.
  void SetWinnings(std::int32_t amount);
  std::int32_t Winnings() const { return win; }

 private:
  std::int32_t win = 0;
};

}  // namespace toyswap

#include "game/panels/WinPanel.h"

#include <string>

#include "platform/ui/Text.h"

namespace toyswap {

void WinPanel::SetWinnings(std::int32_t amount) {
  win = amount;
  if (engine::Text* t = EarnedText.Get()) t->SetText("Earned: " + std::to_string(amount));
}

}  // namespace toyswap

// The trade under way, as the last run saved it (after the profile key and the
// control-character strip): whatever the text, a trade it accepts pays no less than
// nothing and survives the save that follows unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "game/economy/Profile.h"
#include "game/economy/TradeInProgress.h"

namespace fuzz_trade {

void ReadSaved(const std::string& text) {
  const auto trade = toyswap::TradeFromJson(text);
  if (!trade) return;
  FUZZ_REQUIRE(trade->Reward >= 0);
  // The reader took only valid UTF-8 (the JSON library refuses anything else), so the
  // saved form reads back as the same trade.
  const auto again = toyswap::TradeFromJson(toyswap::TradeToJson(*trade));
  FUZZ_REQUIRE(again && *again == *trade);
}

int Run(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  ReadSaved(input);
  ReadSaved(toyswap::StripControlCharacters(input));
  return 0;
}

}  // namespace fuzz_trade

#ifndef TOYSWAP_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz_trade::Run(data, size);
}
#endif

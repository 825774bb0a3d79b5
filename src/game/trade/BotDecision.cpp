#include "game/trade/BotDecision.h"

namespace toyswap {

TradeFairness Fairness(std::int32_t botScore, std::int32_t userScore) {
  // d with 32-bit wrap-around, computed without signed overflow; 2 <= d <= 4 as one
  // unsigned comparison (d - 2, taken as unsigned, is at most 2).
  const auto d = static_cast<std::int32_t>(static_cast<std::uint32_t>(botScore) -
                                           static_cast<std::uint32_t>(userScore));
  if (userScore == 0) return TradeFairness::unfair;
  if (d < 0) return TradeFairness::bothappy;
  if (d == 0) return TradeFairness::fair;
  if (static_cast<std::uint32_t>(d) - 2u <= 2u) return TradeFairness::intermediate;
  return TradeFairness::unfair;
}

}  // namespace toyswap

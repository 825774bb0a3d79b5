#pragma once

#include <cstdint>

namespace toyswap {

// How the bot sees the table: the answer to "would you trade now?".
enum class TradeFairness : std::int32_t { fair = 0, unfair = 1, intermediate = 2, bothappy = 3 };

// The player's three table actions.
enum class TableAction { AddMore, Trade, Cancel };

// What the bot answers to one of them.
struct BotAnswer {
  enum class Kind { Refuse, BotAdds, Accept, Lose };
  Kind kind = Kind::Refuse;
  std::int32_t reward = 0;  // the coins of an accepted trade
  bool tossed = false;      // a coin was tossed to decide
};

// The bot's whole rule, as plain functions of the two scores. Everything is decided on
// d = bot - user (32-bit, wrapping as the scores' type does): with nothing of the
// player's on the table the bot refuses; a table in the bot's favour (d < 0) or even
// (d = 0) it takes (50 or 150 coins), and to more it adds; a close call (2 <= d <= 4) is
// one coin toss (200 coins, or a toy added, on a 1); anything worse it refuses; a cancel
// always loses. The trade table calls these, and the decision-table test reads them.
TradeFairness Fairness(std::int32_t botScore, std::int32_t userScore);

// The answer to `action`; `toss` is called (once, for a 0 or a 1) only on a close call.
template <class Toss>
BotAnswer Decide(std::int32_t botScore, std::int32_t userScore, TableAction action, Toss&& toss);

// The rewards of an accepted trade.
inline constexpr std::int32_t kRewardBotHappy = 50;
inline constexpr std::int32_t kRewardFair = 150;
inline constexpr std::int32_t kRewardClose = 200;

template <class Toss>
BotAnswer Decide(std::int32_t botScore, std::int32_t userScore, TableAction action, Toss&& toss) {
  using Kind = BotAnswer::Kind;
  if (action == TableAction::Cancel) return {Kind::Lose, 0, false};
  const bool trade = action == TableAction::Trade;
  switch (Fairness(botScore, userScore)) {
    case TradeFairness::bothappy:
      return trade ? BotAnswer{Kind::Accept, kRewardBotHappy, false}
                   : BotAnswer{Kind::BotAdds, 0, false};
    case TradeFairness::fair:
      return trade ? BotAnswer{Kind::Accept, kRewardFair, false}
                   : BotAnswer{Kind::BotAdds, 0, false};
    case TradeFairness::intermediate:
      if (toss() == 1) {
        return trade ? BotAnswer{Kind::Accept, kRewardClose, true}
                     : BotAnswer{Kind::BotAdds, 0, true};
      }
      return {Kind::Refuse, 0, true};
    case TradeFairness::unfair:
      break;
  }
  return {Kind::Refuse, 0, false};
}

}  // namespace toyswap

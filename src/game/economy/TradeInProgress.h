#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toyswap {

// The part of a trade game that the player owns while it is under way, saved beside the
// profile (under a key of its own, in the same flush as the counts it changes):
// - Table: the toys the player has put on the table, taken off the owned counts;
// - once the bot has accepted, Accepted is set with the bot's toys not yet credited
//   (BotToys, emptied when the swap credits them) and the coins to win (Reward), until
//   the claim pays them.
// A start that finds one settles it: the table's toys go back to the owned counts, an
// accepted trade is paid as a plain claim.
struct TradeInProgress {
  std::vector<std::string> Table;
  bool Accepted = false;
  std::vector<std::string> BotToys;
  std::int32_t Reward = 0;

  bool Empty() const { return Table.empty() && !Accepted; }
  bool operator==(const TradeInProgress&) const = default;
};

// One compact JSON object, its members in the order of their names:
// {"Accepted":bool,"BotToys":[...],"Reward":n,"Table":[...]}.
std::string TradeToJson(const TradeInProgress& trade);
// Nothing when the text is not that object (missing members take the empty defaults).
std::optional<TradeInProgress> TradeFromJson(std::string_view json);

}  // namespace toyswap

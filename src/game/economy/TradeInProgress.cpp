#include "game/economy/TradeInProgress.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace toyswap {
namespace {

using Json = nlohmann::json;

bool ReadIds(const Json& doc, const char* member, std::vector<std::string>& out) {
  const auto it = doc.find(member);
  if (it == doc.end()) return true;
  if (!it->is_array()) return false;
  for (const Json& id : *it) {
    if (!id.is_string()) return false;
    out.push_back(id.get<std::string>());
  }
  return true;
}

}  // namespace

std::string TradeToJson(const TradeInProgress& trade) {
  const Json doc = {{"Table", trade.Table},
                    {"Accepted", trade.Accepted},
                    {"BotToys", trade.BotToys},
                    {"Reward", trade.Reward}};
  // Identifiers that are not valid UTF-8 are written with replacement characters rather
  // than ending the game.
  return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<TradeInProgress> TradeFromJson(std::string_view json) {
  const Json doc = Json::parse(json, nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  TradeInProgress trade;
  if (!ReadIds(doc, "Table", trade.Table) || !ReadIds(doc, "BotToys", trade.BotToys)) {
    return std::nullopt;
  }
  if (const auto it = doc.find("Accepted"); it != doc.end()) {
    if (!it->is_boolean()) return std::nullopt;
    trade.Accepted = it->get<bool>();
  }
  if (const auto it = doc.find("Reward"); it != doc.end()) {
    if (!it->is_number_integer()) return std::nullopt;
    const auto v = it->get<std::int64_t>();
    if (it->is_number_unsigned() &&
        it->get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
      return std::nullopt;
    }
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max()) {
      return std::nullopt;
    }
    trade.Reward = static_cast<std::int32_t>(v);
  }
  return trade;
}

}  // namespace toyswap

#include "game/economy/TradeInProgress.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "game/economy/Profile.h"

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

void AppendIds(std::string& out, const std::vector<std::string>& ids) {
  out += '[';
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) out += ',';
    out += '"';
    out += ids[i];
    out += '"';
  }
  out += ']';
}

}  // namespace

std::string TradeToJson(const TradeInProgress& trade) {
  // Saved with the profile whenever a toy goes on the table and when the bot accepts (with
  // every toy of its pile), so often several times in one frame. Plain identifiers (all of
  // the catalogue's) are written directly, in exactly the form the library gives them: its
  // members in the order of their names. Any other identifier takes the library's escaping.
  const auto plain = [](const std::vector<std::string>& ids) {
    return std::all_of(ids.begin(), ids.end(), IsPlainJsonText);
  };
  if (plain(trade.Table) && plain(trade.BotToys)) {
    std::size_t size = 64;
    for (const auto* ids : {&trade.Table, &trade.BotToys}) {
      for (const std::string& id : *ids)
        size += id.size() + 3;
    }
    std::string out;
    out.reserve(size);
    out += R"({"Accepted":)";
    out += trade.Accepted ? "true" : "false";
    out += R"(,"BotToys":)";
    AppendIds(out, trade.BotToys);
    out += R"(,"Reward":)";
    out += std::to_string(trade.Reward);
    out += R"(,"Table":)";
    AppendIds(out, trade.Table);
    out += '}';
    return out;
  }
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
    // A trade never pays less than nothing: a negative reward (the file was edited) pays 0,
    // and the toys of the trade are still the player's.
    trade.Reward = static_cast<std::int32_t>(std::max<std::int64_t>(v, 0));
  }
  return trade;
}

}  // namespace toyswap

#include "game/economy/Profile.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

namespace toyswap {
namespace {

using Json = nlohmann::ordered_json;

bool ReadInt32(const Json& value, std::int32_t& out) {
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
    out = static_cast<std::int32_t>(v);
    return true;
  }
  if (value.is_number_integer()) {
    const auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max()) {
      return false;
    }
    out = static_cast<std::int32_t>(v);
    return true;
  }
  return false;
}

}  // namespace

bool IsPlainJsonText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c >= 0x20 && c <= 0x7e && c != '"' && c != '\\';
  });
}

std::string ProfileToJson(const Profile& profile) {
  // The profile is written at every change of the coins or a count, once per toy when a
  // trade game ends, so up to dozens of times in one frame. Identifiers from the catalogue
  // are plain text, and a profile of plain identifiers is written directly, in exactly the
  // form the library gives it; any other identifier takes the library's escaping below.
  const bool plain = std::all_of(profile.TradableItems.begin(), profile.TradableItems.end(),
                                 [](const CostElement& e) { return IsPlainJsonText(e.ID); });
  if (plain) {
    std::string out;
    out.reserve(64 + profile.TradableItems.size() * 40);
    out += R"({"Coins":)";
    out += std::to_string(profile.Coins);
    out += R"(,"TradableItems":[)";
    for (std::size_t i = 0; i < profile.TradableItems.size(); ++i) {
      const CostElement& e = profile.TradableItems[i];
      if (i > 0) out += ',';
      out += R"({"ID":")";
      out += e.ID;
      out += R"(","OwnedAmount":)";
      out += std::to_string(e.OwnedAmount);
      out += '}';
    }
    out += R"(],"FinisedGame":)";
    out += profile.FinisedGame ? "true" : "false";
    out += '}';
    return out;
  }

  Json items = Json::array();
  for (const CostElement& e : profile.TradableItems) {
    Json item = Json::object();
    item["ID"] = e.ID;
    item["OwnedAmount"] = e.OwnedAmount;
    items.push_back(std::move(item));
  }
  Json root = Json::object();
  root["Coins"] = profile.Coins;
  root["TradableItems"] = std::move(items);
  root["FinisedGame"] = profile.FinisedGame;
  // Invalid UTF-8 in an identifier is replaced rather than thrown on, and anything past
  // ASCII is written as \u escapes: the reader strips control characters from the raw
  // text, so a C1 control written as raw bytes would not read back. Identifiers from our
  // own catalogue are plain ASCII, so neither ever changes a real one.
  return root.dump(-1, ' ', true, Json::error_handler_t::replace);
}

std::string StripControlCharacters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f) continue;
    // A C1 control is the pair C2 80..9F. The pair is judged on what is kept, so one that
    // closes up once a control between its halves is gone is taken away too.
    if (c >= 0x80 && c <= 0x9f && !out.empty() && static_cast<unsigned char>(out.back()) == 0xc2) {
      out.pop_back();
      continue;
    }
    out.push_back(ch);
  }
  return out;
}

ProfileParse ProfileFromJson(std::string_view json) {
  const Json root = Json::parse(json.begin(), json.end(), nullptr, false);
  if (root.is_discarded()) return {std::nullopt, "the profile is not JSON"};
  if (!root.is_object()) return {std::nullopt, "the profile is not a JSON object"};
  Profile p;
  if (const auto it = root.find("Coins"); it != root.end()) {
    if (!ReadInt32(*it, p.Coins)) return {std::nullopt, "\"Coins\" is not a 32-bit whole number"};
  }
  if (const auto it = root.find("FinisedGame"); it != root.end()) {
    if (!it->is_boolean()) return {std::nullopt, "\"FinisedGame\" is not true or false"};
    p.FinisedGame = it->get<bool>();
  }
  if (const auto it = root.find("TradableItems"); it != root.end()) {
    if (!it->is_array()) return {std::nullopt, "\"TradableItems\" is not a list"};
    p.TradableItems.reserve(it->size());
    for (const Json& item : *it) {
      if (!item.is_object()) return {std::nullopt, "an owned item is not a JSON object"};
      CostElement e;
      if (const auto id = item.find("ID"); id != item.end()) {
        if (!id->is_string()) return {std::nullopt, "an owned item's \"ID\" is not text"};
        e.ID = id->get<std::string>();
      }
      if (const auto n = item.find("OwnedAmount"); n != item.end()) {
        if (!ReadInt32(*n, e.OwnedAmount)) {
          return {std::nullopt, "an owned item's \"OwnedAmount\" is not a 32-bit whole number"};
        }
      }
      p.TradableItems.push_back(std::move(e));
    }
  }
  return {std::move(p), {}};
}

}  // namespace toyswap

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toyswap {

// One owned count of the profile.
struct CostElement {
  std::string ID;  // an item identifier
  std::int32_t OwnedAmount = 0;
};

// The player's lasting state. PriceManager owns the live one for the whole run.
struct Profile {
  std::int32_t Coins = 200;
  std::vector<CostElement> TradableItems;
  bool FinisedGame = false;  // stored and written back; the game never reads it
};

// The stored JSON form: one compact object, members "Coins", "TradableItems",
// "FinisedGame" in that order; each item {"ID": ..., "OwnedAmount": ...}.
std::string ProfileToJson(const Profile& profile);

// Reads the JSON form. Missing members take a new record's defaults and unknown members
// are ignored; text that is not a JSON object, or a member of the wrong type (a count
// that is not a whole number in the 32-bit range, an ID that is no text), gives nothing
// and a reason.
struct ProfileParse {
  std::optional<Profile> profile;
  std::string error;
};
ProfileParse ProfileFromJson(std::string_view json);

// Whether the JSON library writes `text` unchanged between its quotes: printable ASCII
// other than the quote and the backslash, as every identifier of the catalogue is.
bool IsPlainJsonText(std::string_view text);

// Takes away every control character (U+0000 to U+001F and U+007F to U+009F, the latter
// in their two-byte UTF-8 form), which removes the padding bytes left at the end of a
// decrypted profile. Other bytes pass unchanged, valid UTF-8 or not.
std::string StripControlCharacters(std::string_view text);

}  // namespace toyswap

// The way a saved profile comes into the game: Base64, AES under the profile key, the
// control-character strip, the JSON reader. The input is tried twice: as the stored text
// itself (most of it is refused at the Base64 or the padding), and sealed under the key
// first, so that the strip and the reader see every text the fuzzer makes.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzCheck.h"
#include "game/economy/Profile.h"
#include "game/economy/QuorvaneAES.h"

namespace fuzz_profile {
namespace {

constexpr const char* kKey = "mockquiltbarnfog";

bool SameProfile(const toyswap::Profile& a, const toyswap::Profile& b) {
  if (a.Coins != b.Coins || a.FinisedGame != b.FinisedGame) return false;
  if (a.TradableItems.size() != b.TradableItems.size()) return false;
  for (std::size_t i = 0; i < a.TradableItems.size(); ++i) {
    if (a.TradableItems[i].ID != b.TradableItems[i].ID ||
        a.TradableItems[i].OwnedAmount != b.TradableItems[i].OwnedAmount) {
      return false;
    }
  }
  return true;
}

// The saved form as the JSON library writes it: the reference for the game's own writer,
// which takes a shorter way for plain identifiers.
std::string LibraryForm(const toyswap::Profile& p) {
  using Json = nlohmann::ordered_json;
  Json items = Json::array();
  for (const toyswap::CostElement& e : p.TradableItems) {
    Json item = Json::object();
    item["ID"] = e.ID;
    item["OwnedAmount"] = e.OwnedAmount;
    items.push_back(std::move(item));
  }
  Json root = Json::object();
  root["Coins"] = p.Coins;
  root["TradableItems"] = std::move(items);
  root["FinisedGame"] = p.FinisedGame;
  return root.dump(-1, ' ', true, Json::error_handler_t::replace);
}

// What the economy manager does with a stored text; a profile it accepts must survive
// the save that follows unchanged.
void ReadStored(const std::string& stored) {
  const auto plain = toyswap::QuorvaneAES::TryAesDecrypt(stored, kKey);
  if (!plain) return;
  const std::string text = toyswap::StripControlCharacters(*plain);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    FUZZ_REQUIRE(c >= 0x20 && c != 0x7f);
    if (c == 0xc2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      FUZZ_REQUIRE(next < 0x80 || next > 0x9f);
    }
  }
  const toyswap::ProfileParse parsed = toyswap::ProfileFromJson(text);
  FUZZ_REQUIRE(parsed.profile.has_value() != !parsed.error.empty());
  if (!parsed.profile) return;
  const std::string json = toyswap::ProfileToJson(*parsed.profile);
  FUZZ_REQUIRE(json == LibraryForm(*parsed.profile));
  const std::string saved = toyswap::QuorvaneAES::AesEncrypt(json, kKey);
  const auto again = toyswap::QuorvaneAES::TryAesDecrypt(saved, kKey);
  FUZZ_REQUIRE(again.has_value());
  const toyswap::ProfileParse reread =
      toyswap::ProfileFromJson(toyswap::StripControlCharacters(*again));
  FUZZ_REQUIRE(reread.profile && SameProfile(*parsed.profile, *reread.profile));
}

}  // namespace

int Run(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  ReadStored(input);
  const std::string sealed = toyswap::QuorvaneAES::AesEncrypt(input, kKey);
  if (input.empty()) {
    FUZZ_REQUIRE(sealed.empty());
    return 0;
  }
  // Sealing and opening give the text back with its PKCS#7 padding, both ways of opening.
  const auto plain = toyswap::QuorvaneAES::TryAesDecrypt(sealed, kKey);
  FUZZ_REQUIRE(plain.has_value());
  const std::size_t pad = 16 - input.size() % 16;
  FUZZ_REQUIRE(plain->size() == input.size() + pad && plain->compare(0, input.size(), input) == 0);
  for (std::size_t i = input.size(); i < plain->size(); ++i)
    FUZZ_REQUIRE(static_cast<unsigned char>((*plain)[i]) == pad);
  FUZZ_REQUIRE(toyswap::QuorvaneAES::AesDecrypt(sealed, kKey) == *plain);
  ReadStored(sealed);
  return 0;
}

}  // namespace fuzz_profile

#ifndef TOYSWAP_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz_profile::Run(data, size);
}
#endif

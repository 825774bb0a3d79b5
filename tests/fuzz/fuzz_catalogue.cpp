// The catalogue reader: whatever the file holds, it either names the file and the record
// at fault or gives a catalogue the game can rely on.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "game/economy/Catalogue.h"

namespace fuzz_catalogue {
namespace {

bool IsPopGame(toyswap::Category c) {
  return c == toyswap::Category::PopsShape || c == toyswap::Category::PopsAnimals ||
         c == toyswap::Category::PopsOther;
}

}  // namespace

int Run(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // No pictures folder: the reader checks the paths' form but not the files.
  const toyswap::CatalogueLoad load = toyswap::ParseCatalogue(input, "catalogue.json", "");
  if (!load.catalogue) {
    FUZZ_REQUIRE(load.error.rfind("catalogue.json: ", 0) == 0);
    return 0;
  }
  FUZZ_REQUIRE(load.error.empty());
  std::set<std::string> ids;
  for (const auto* records : {&load.catalogue->Toys, &load.catalogue->Pops}) {
    for (const toyswap::TradableScriptable& t : *records) {
      FUZZ_REQUIRE(!toyswap::CategoryName(t.ToyCategory).empty());
      FUZZ_REQUIRE(t.Lock == toyswap::LockType::None || t.Lock == toyswap::LockType::Ads ||
                   t.Lock == toyswap::LockType::Coins);
      FUZZ_REQUIRE(ids.insert(toyswap::ItemId(t)).second);
      FUZZ_REQUIRE(!t.SpritePath.empty() && t.SpritePath.front() != '/');
      for (const auto& part : std::filesystem::path(t.SpritePath))
        FUZZ_REQUIRE(part != "..");
      if (!IsPopGame(t.ToyCategory)) FUZZ_REQUIRE(t.PopPrefabName.empty());
    }
  }
  return 0;
}

}  // namespace fuzz_catalogue

#ifndef TOYSWAP_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz_catalogue::Run(data, size);
}
#endif

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/economy/TradableScriptable.h"

namespace toyswap {

// The toy catalogue as authored in content/catalogue.json: the two arrays of records.
struct Catalogue {
  std::vector<TradableScriptable> Toys;
  std::vector<TradableScriptable> Pops;
};

struct CatalogueLoad {
  std::optional<Catalogue> catalogue;
  std::string error;  // names the file and the record: "catalogue.json: Toys[2] ..."
};

// Reads and checks the catalogue. Every record needs every field with the right type, a
// known category and lock, an identifier of its own, and a picture that exists under
// `spritesRoot` (when one is given); a pop-it of the pop game needs its board template's
// name. A record in the other array is kept (the economy manager reports it).
CatalogueLoad LoadCatalogue(const std::string& path, const std::string& spritesRoot);
CatalogueLoad ParseCatalogue(std::string_view json, std::string_view fileName,
                             const std::string& spritesRoot);

}  // namespace toyswap

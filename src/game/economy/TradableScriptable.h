#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/Template.h"

namespace engine {
class Sprite;
}

namespace toyswap {

// A toy's category: chooses its shelf tab and forms its item identifier. Stored as a
// 32-bit integer.
enum class Category : std::int32_t {
  Popit = 0,
  PlushToys = 1,
  Spinners = 2,
  FidgetCubes = 3,
  PopsShape = 4,
  PopsAnimals = 5,
  PopsOther = 6,
};

// How the player comes to own a toy.
enum class LockType : std::int32_t {
  None = 0,   // free: a new profile owns 3
  Ads = 1,    // sold for coins like Coins
  Coins = 2,  // sold for coins
};

// One toy of the catalogue. The catalogue owns the records for the whole run and never
// changes them; every other holder (category lists, shelf buttons, table toys, the pop
// screen) keeps a plain pointer without owning it.
struct TradableScriptable {
  std::shared_ptr<const engine::Sprite> TradableSprite;  // the toy's picture
  Category ToyCategory = Category::Popit;
  engine::Template PopPrefab;  // pop-its of the pop game: the board template
  std::int32_t TradeScore = 0;
  LockType Lock = LockType::None;
  std::int32_t Price = 0;
  std::int32_t AmountAwarded = 1;
  std::int32_t IndexInCategory = 0;

  // Content facts that are not part of the record's game meaning: its display name, the
  // picture's file (relative to the sprites folder) and the board template's name.
  std::string Name;
  std::string SpritePath;
  std::string PopPrefabName;
};

// "Popit", "PlushToys", ... exactly as the enumeration is spelled; empty for a value
// outside it.
std::string_view CategoryName(Category category);
// The item identifier: the category's name followed directly by the index in decimal
// ("PlushToys12", "PopsShape0", "Popit-1").
std::string ItemId(const TradableScriptable& record);
std::string ItemId(Category category, std::int32_t indexInCategory);

}  // namespace toyswap

/*
 * Builds item identifiers from a category's name and an index; the record overload passes its two
 * fields to the other, so both give the same text.
 */
#include "game/economy/TradableScriptable.h"

namespace toyswap {

std::string_view CategoryName(Category category) {
  switch (category) {
    case Category::Popit:
      return "Popit";
    case Category::PlushToys:
      return "PlushToys";
    case Category::Spinners:
      return "Spinners";
    case Category::FidgetCubes:
      return "FidgetCubes";
    case Category::PopsShape:
      return "PopsShape";
    case Category::PopsAnimals:
      return "PopsAnimals";
    case Category::PopsOther:
      return "PopsOther";
  }
  // Reached only by a number cast into the enumeration; ItemId then returns the bare index, so
  // category 7 with index 3 gives "3".
  return {};
}

std::string ItemId(Category category, std::int32_t indexInCategory) {
  std::string id(CategoryName(category));
  id += std::to_string(indexInCategory);
  return id;
}

std::string ItemId(const TradableScriptable& record) {
  return ItemId(record.ToyCategory, record.IndexInCategory);
}

}  // namespace toyswap

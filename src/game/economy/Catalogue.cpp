/*
 * Turns the catalogue's JSON text into toy and pop-it records, or into one message about the first
 * problem met. LoadCatalogue reads the file and hands its text to ParseCatalogue, which walks
 * "Toys" and then "Pops" in file order. Each record's fields go through a RecordReader, then its
 * category, lock, picture path, board template and identifier are checked before it joins its
 * list. A single bad record refuses the whole catalogue, so a caller gets a complete one or none.
 * Pictures and board templates stay as names here; TradableSprite and PopPrefab are not filled.
 */
#include "game/economy/Catalogue.h"

#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "platform/core/FileText.h"

namespace toyswap {
namespace {

// What the sums can hold: a table's scores add up in 32 bits however many toys a player
// piles on it (every toy a player can own, many times over), and an owned count grows by
// an award at each purchase.
constexpr std::int32_t kMaxTradeScore = 100000;
// With this limit 2147 of the largest awards still fit in a 32-bit count: 2,147,000,000 against
// 2,147,483,647.
constexpr std::int32_t kMaxAmountAwarded = 1000000;

using Json = nlohmann::json;

std::optional<Category> ParseCategory(const std::string& name) {
  // The bound is the enumeration's last value, PopsOther; a category added after it is refused as
  // unknown until the bound grows too.
  for (int v = 0; v <= 6; ++v) {
    const auto c = static_cast<Category>(v);
    if (CategoryName(c) == name) return c;
  }
  return std::nullopt;
}

std::optional<LockType> ParseLock(const std::string& name) {
  if (name == "None") return LockType::None;
  if (name == "Ads") return LockType::Ads;
  if (name == "Coins") return LockType::Coins;
  return std::nullopt;
}

// A sprite path must stay inside the sprites folder: relative, no "..", no odd characters.
bool SafeRelativePath(const std::string& p) {
  if (p.empty() || p.front() == '/' || p.find('\\') != std::string::npos) return false;
  // Compared part by part, so "toys/../x.png" is refused while "a..b.png" passes.
  for (const auto& part : std::filesystem::path(p)) {
    if (part == "..") return false;
  }
  for (const char c : p) {
    // Without the cast, bytes of UTF-8 letters would be negative where char is signed, and count
    // as control characters.
    if (static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

// Reads typed fields of one record and remembers why a read failed. It holds the record by
// reference, so the parsed document must outlive it.
class RecordReader {
 public:
  RecordReader(const Json& record, std::string where) : record_(record), where_(std::move(where)) {}

  bool Text(const char* field, std::string& out) {
    const auto it = record_.find(field);
    if (it == record_.end()) return Fail(std::string("has no \"") + field + "\"");
    if (!it->is_string()) return Fail(std::string("\"") + field + "\" must be text");
    out = it->get<std::string>();
    return true;
  }
  bool Int(const char* field, std::int32_t& out) {
    const auto it = record_.find(field);
    if (it == record_.end()) return Fail(std::string("has no \"") + field + "\"");
    if (!it->is_number_integer())
      return Fail(std::string("\"") + field + "\" must be a whole number");
    // Widened before the range check because a large unsigned number would wrap:
    // 18446744073709551615 read as a signed 64-bit value is -1, which would pass.
    const auto wide = it->is_number_unsigned() ? static_cast<long double>(it->get<std::uint64_t>())
                                               : static_cast<long double>(it->get<std::int64_t>());
    if (wide < std::numeric_limits<std::int32_t>::min() ||
        wide > std::numeric_limits<std::int32_t>::max()) {
      return Fail(std::string("\"") + field + "\" is out of the 32-bit range");
    }
    out = static_cast<std::int32_t>(it->get<std::int64_t>());
    return true;
  }
  // A whole number from `low` to `high`.
  bool Int(const char* field, std::int32_t& out, std::int32_t low, std::int32_t high) {
    if (!Int(field, out)) return false;
    if (out >= low && out <= high) return true;
    return Fail(std::string("\"") + field + "\" must be from " + std::to_string(low) + " to " +
                std::to_string(high));
  }
  bool Fail(const std::string& what) {
    // The first failure is kept, and false is always returned so that a check can end with "return
    // Fail(...)".
    if (error_.empty()) error_ = where_ + " " + what;
    return false;
  }
  const std::string& Error() const { return error_; }

 private:
  const Json& record_;
  std::string where_;
  std::string error_;
};

}  // namespace

CatalogueLoad ParseCatalogue(std::string_view json, std::string_view fileName,
                             const std::string& spritesRoot) {
  const std::string file(fileName);
  // With exceptions turned off, malformed text gives a discarded value instead of throwing.
  const Json root = Json::parse(json.begin(), json.end(), nullptr, false);
  if (root.is_discarded()) return {std::nullopt, file + ": not valid JSON"};
  if (!root.is_object()) return {std::nullopt, file + ": the catalogue must be a JSON object"};
  Catalogue catalogue;
  // Shared by both arrays, so a toy and a pop-it cannot have the same identifier either.
  std::set<std::string> ids;
  for (const char* arrayName : {"Toys", "Pops"}) {
    const auto arr = root.find(arrayName);
    if (arr == root.end() || !arr->is_array()) {
      return {std::nullopt, file + ": \"" + arrayName + "\" must be a list of records"};
    }
    auto& out = std::string_view(arrayName) == "Toys" ? catalogue.Toys : catalogue.Pops;
    for (std::size_t i = 0; i < arr->size(); ++i) {
      const Json& rec = (*arr)[i];
      std::string where = file + ": " + arrayName + "[" + std::to_string(i) + "]";
      if (rec.is_object()) {
        if (const auto n = rec.find("name"); n != rec.end() && n->is_string()) {
          where += " \"" + n->get<std::string>() + "\"";
        }
      }
      if (!rec.is_object()) return {std::nullopt, where + " is not a record"};
      RecordReader r(rec, where);
      TradableScriptable t;
      std::string category, lock;
      // Reading stops at the first field that fails, which is the one reported. The index has no
      // range of its own: any 32-bit value passes, negative ones included.
      if (!r.Text("name", t.Name) || !r.Text("sprite", t.SpritePath) ||
          !r.Text("category", category) || !r.Int("index", t.IndexInCategory) ||
          !r.Int("tradeScore", t.TradeScore, 0, kMaxTradeScore) || !r.Text("lock", lock) ||
          !r.Int("price", t.Price, 0, std::numeric_limits<std::int32_t>::max()) ||
          !r.Int("amountAwarded", t.AmountAwarded, 1, kMaxAmountAwarded)) {
        return {std::nullopt, r.Error()};
      }
      const auto cat = ParseCategory(category);
      if (!cat) return {std::nullopt, where + " has an unknown category \"" + category + "\""};
      t.ToyCategory = *cat;
      const auto lk = ParseLock(lock);
      if (!lk) return {std::nullopt, where + " has an unknown lock \"" + lock + "\""};
      t.Lock = *lk;
      // Must come before the join below, where an absolute path would replace the sprites root
      // instead of extending it.
      if (!SafeRelativePath(t.SpritePath)) {
        return {std::nullopt, where + " has a picture path outside the sprites folder"};
      }
      if (!spritesRoot.empty() &&
          !std::filesystem::is_regular_file(std::filesystem::path(spritesRoot) / t.SpritePath)) {
        return {std::nullopt, where + " names a picture that does not exist: " + t.SpritePath};
      }
      const bool popGame = t.ToyCategory == Category::PopsShape ||
                           t.ToyCategory == Category::PopsAnimals ||
                           t.ToyCategory == Category::PopsOther;
      if (popGame) {
        // A pop-game record in "Toys" may lack the template and keeps an empty name; in "Pops" it
        // is refused. Other categories have the field ignored.
        if (rec.contains("popPrefab")) {
          if (!r.Text("popPrefab", t.PopPrefabName)) return {std::nullopt, r.Error()};
        } else if (&out == &catalogue.Pops) {
          return {std::nullopt, where + " has no \"popPrefab\" (its board template)"};
        }
      }
      // Needs the category and index set above: PlushToys with index 12 gives "PlushToys12".
      const std::string id = ItemId(t);
      if (!ids.insert(id).second) {
        return {std::nullopt, where + " has the same identifier as an earlier record: " + id};
      }
      out.push_back(std::move(t));
    }
  }
  return {std::move(catalogue), {}};
}

CatalogueLoad LoadCatalogue(const std::string& path, const std::string& spritesRoot) {
  const std::optional<std::string> text = engine::ReadFileText(path);
  if (!text) return {std::nullopt, path + ": cannot be read"};
  return ParseCatalogue(*text, path, spritesRoot);
}

}  // namespace toyswap

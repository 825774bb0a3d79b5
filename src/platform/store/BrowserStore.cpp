/*
 * Holds the values in memory and mirrors them as one JSON text under a single item of the page's
 * storage. The constructor loads that item, and from then on each Flush with pending changes
 * rewrites the whole document, not just the changed keys. Loading also decides whether the run may
 * write at all: an item that can be neither read nor copied aside makes every later Flush answer
 * false. HandOver makes a last flush and then closes the store to further writes.
 */
#include "platform/store/BrowserStore.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "platform/core/Log.h"

namespace engine {
namespace {

using Json = nlohmann::json;

constexpr std::string_view kFormatKey = "toyswap.store";
// An item with any other number here counts as unreadable: Load copies it aside and starts empty.
constexpr int kFormatVersion = 1;

// JSON has no NaN or infinities, so these travel as texts that FloatFromJson turns back. Widening
// to double is exact, so a finite float reads back unchanged.
Json FloatToJson(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  return static_cast<double>(value);
}

std::optional<float> FloatFromJson(const Json& j) {
  if (j.is_number()) return static_cast<float>(j.get<double>());
  if (!j.is_string()) return std::nullopt;
  const auto& text = j.get_ref<const std::string&>();
  if (text == "nan") return std::numeric_limits<float>::quiet_NaN();
  if (text == "inf") return std::numeric_limits<float>::infinity();
  if (text == "-inf") return -std::numeric_limits<float>::infinity();
  return std::nullopt;
}

// One entry ["type", value], or nothing when it is not one.
std::optional<detail::StoreValues::Value> ValueFromJson(const Json& entry) {
  if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string()) return std::nullopt;
  const auto& type = entry[0].get_ref<const std::string&>();
  const Json& v = entry[1];
  if (type == "int") {
    if (!v.is_number_integer()) return std::nullopt;
    const auto n = v.get<std::int64_t>();
    // Checked while still 64 bits wide, so 3000000000 is refused instead of wrapping to a negative
    // int.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
      return std::nullopt;
    return static_cast<int>(n);
  }
  if (type == "float") {
    if (auto f = FloatFromJson(v)) return *f;
    return std::nullopt;
  }
  if (type == "string" && v.is_string()) return v.get<std::string>();
  return std::nullopt;
}

}  // namespace

BrowserStore::BrowserStore(std::unique_ptr<PageStorage> storage, std::string itemName)
    : storage_(std::move(storage)), itemName_(std::move(itemName)) {
  Load();
}

void BrowserStore::RunWithoutSaving(const std::string& why) {
  readOnly_ = true;
  Log::Warning("store: " + why + "; the game runs without saving, so the item stays as it is");
}

void BrowserStore::Load() {
  std::string text;
  const PageStorage::ReadResult read = storage_->Read(itemName_, text);
  // The item may hold good values that this run cannot see, so a later write must not replace it.
  // A missing item, by contrast, is a plain empty start that may save.
  if (read == PageStorage::ReadResult::Failed) {
    RunWithoutSaving("the page's storage cannot be read (switched off, or failing)");
    return;
  }
  if (read == PageStorage::ReadResult::Missing) return;
  // Without exceptions a syntax error gives a discarded value, which is not an object and so fails
  // the shape test below.
  const Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  const bool shaped = doc.is_object() && doc.contains(kFormatKey) &&
                      doc[std::string(kFormatKey)] == kFormatVersion && doc.contains("kv") &&
                      doc["kv"].is_object();
  if (!shaped) {
    // A free name, so that an earlier unreadable item kept aside stays as it was.
    std::optional<std::string> aside;
    // Tries ".corrupt", then ".corrupt.2" up to ".corrupt.100". A failed read ends the search,
    // since that name cannot be known to be free.
    for (int n = 1; n <= 100 && !aside; ++n) {
      // Appended one piece at a time: GCC 12 misreads "." + std::to_string(n) as an
      // overlapping copy (-Wrestrict) once inlined.
      std::string name = itemName_ + ".corrupt";
      if (n > 1) name.append(".").append(std::to_string(n));
      std::string taken;
      const PageStorage::ReadResult found = storage_->Read(name, taken);
      if (found == PageStorage::ReadResult::Failed) break;
      if (found == PageStorage::ReadResult::Missing) aside = std::move(name);
    }
    // The copy has to succeed first, because the next successful Flush overwrites the original
    // item.
    if (!aside || !storage_->Write(*aside, text)) {
      RunWithoutSaving("the page's item " + itemName_ +
                       " is not a readable store and cannot be kept aside");
      return;
    }
    Log::Warning("store: the page's item " + itemName_ + " is not a readable store; copied it to " +
                 *aside + " and starting empty");
    return;
  }
  int bad = 0;
  for (const auto& [key, entry] : doc["kv"].items()) {
    if (auto value = ValueFromJson(entry)) {
      values_.Load(key, std::move(*value));
    } else {
      ++bad;
    }
  }
  if (bad > 0) {
    Log::Warning("store: ignored " + std::to_string(bad) + " entries of the page's item " +
                 itemName_ + " that are not an int, a float or a text");
  }
}

// Each value carries its type, as in ["int", 2] or ["float", 2.0], so that loading restores the
// same variant.
std::string BrowserStore::Document() const {
  Json kv = Json::object();
  for (const auto& [key, value] : values_.Values()) {
    if (const int* i = std::get_if<int>(&value)) {
      kv[key] = Json::array({"int", *i});
    } else if (const float* f = std::get_if<float>(&value)) {
      kv[key] = Json::array({"float", FloatToJson(*f)});
    } else {
      kv[key] = Json::array({"string", std::get<std::string>(value)});
    }
  }
  Json doc = Json::object();
  doc[std::string(kFormatKey)] = kFormatVersion;
  doc["kv"] = std::move(kv);
  // Texts that are not UTF-8 cannot be held by the page's storage; their stray bytes are
  // written as U+FFFD rather than failing the flush. The game stores only ASCII texts.
  return doc.dump(-1, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
}

bool BrowserStore::Flush() {
  // A run that saves nothing never has its changes durable, pending or not.
  if (readOnly_) return false;
  if (values_.Pending().empty()) return true;
  // Tested after the pending check: once handed over, a flush with nothing new still succeeds,
  // while one with changes reports that they are not saved.
  if (handedOver_) return false;
  if (storage_->Write(itemName_, Document())) {
    // Cleared only after an accepted write, so a refused one leaves the changes pending for the
    // next Flush.
    values_.ClearPending();
    wrote_ = true;
    if (failing_) {
      Log::Info("store: the page's item " + itemName_ + " is written again");
      failing_ = false;
    }
    return true;
  }
  // Warns once per spell of failures; the next successful write ends the spell.
  if (!failing_) {
    Log::Warning("store: could not flush " + std::to_string(values_.Pending().size()) +
                 " changes: the page's storage refused the write (full, or switched off); "
                 "will try again");
    failing_ = true;
  }
  return false;
}

std::optional<std::string> BrowserStore::HandOver() {
  const bool written = Flush();
  // Set after the flush, which would otherwise refuse its own pending changes.
  handedOver_ = true;
  // Flush also succeeds when nothing was pending, so wrote_ tells whether this run changed the
  // item at all.
  if (!written || !wrote_) return std::nullopt;
  return Document();
}

}  // namespace engine

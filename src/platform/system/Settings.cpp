/*
 * Keeps settings as text in three layers and turns them into typed values when they are read.
 * Lookup tries the command line first, then the environment, then the file. LoadText checks the
 * file's values against known_ before any of them counts, while values from the other two layers
 * are judged by the getters, which log a misfit once and return the caller's fallback.
 * ApplyEnvironment belongs after the file is loaded, because it also looks for the keys the file
 * brought.
 */
#include "platform/system/Settings.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/FileText.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

using Kind = SettingKind;

// Settings files are a few hundred bytes; anything far larger is not one.
constexpr std::size_t kMaxFileBytes = 1 << 20;

// The choices lie in one string, parted by bars. For "high" in "low|high" the first piece "low"
// does not match, four characters are dropped, and the rest matches as the last piece. An empty
// list allows nothing.
bool IsChoice(std::string_view choices, std::string_view word) {
  while (!choices.empty()) {
    const std::size_t bar = choices.find('|');
    if (choices.substr(0, bar) == word) return true;
    if (bar == std::string_view::npos) break;
    choices.remove_prefix(bar + 1);
  }
  return false;
}

std::string ChoiceList(std::string_view choices) {
  std::string out;
  for (char c : choices)
    out += c == '|' ? std::string(", ") : std::string(1, c);
  return out;
}

// from_chars takes no leading space or plus sign and stops at the first character it cannot use,
// so "12px" fails the ptr test. A number too large for long long comes back in ec.
std::optional<long long> ParseWhole(std::string_view text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

// from_chars also reads "inf" and "nan", which isfinite turns away.
std::optional<double> ParseNumber(std::string_view text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// An infinite bound counts as none: 0 to infinity gives " of at least 0". The leading space joins
// the text to the words Misfit puts before it.
std::string RangeText(const SettingKey& k) {
  std::ostringstream out;
  if (std::isfinite(k.max)) {
    out << " from " << k.min << " to " << k.max;
  } else if (std::isfinite(k.min)) {
    out << " of at least " << k.min;
  }
  return out.str();
}

// Why a known key's text does not fit it, or nothing when it does.
std::optional<std::string> Misfit(const SettingKey& k, std::string_view text) {
  switch (k.kind) {
    case Kind::Text:
      return std::nullopt;
    case Kind::Choice:
      if (IsChoice(k.choices, text)) return std::nullopt;
      return "must be one of " + ChoiceList(k.choices);
    case Kind::Switch:
      if (text == "true" || text == "false" || text == "1" || text == "0") return std::nullopt;
      return "must be true or false";
    case Kind::Whole: {
      const auto n = ParseWhole(text);
      // The limits of int hold whatever the key's own range, because GetInt hands the value out as
      // an int.
      if (n && *n >= k.min && *n <= k.max && *n <= std::numeric_limits<int>::max() &&
          *n >= std::numeric_limits<int>::min()) {
        return std::nullopt;
      }
      return "must be a whole number" + RangeText(k);
    }
    case Kind::Number: {
      const auto n = ParseNumber(text);
      // The value is parsed as a double but handed out as a float, so it has to fit the smaller
      // type.
      if (n && *n >= k.min && *n <= k.max && std::abs(*n) <= std::numeric_limits<float>::max()) {
        return std::nullopt;
      }
      return "must be a number" + RangeText(k);
    }
  }
  return std::nullopt;
}

// Whether a JSON value has the kind a known key needs.
bool JsonFits(Kind kind, const nlohmann::ordered_json& v) {
  switch (kind) {
    case Kind::Text:
    case Kind::Choice:
      return v.is_string();
    case Kind::Number:
      return v.is_number();
    case Kind::Whole:
      // Goes by how the number is written: 3 fits, 3.0 is a floating-point value to the parser and
      // does not. A Number key takes both.
      return v.is_number_integer();
    case Kind::Switch:
      return v.is_boolean();
  }
  return false;
}

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Text:
      return "text";
    case Kind::Choice:
      return "a word in quotes";
    case Kind::Number:
      return "a number";
    case Kind::Whole:
      return "a whole number";
    case Kind::Switch:
      return "true or false";
  }
  return "";
}

}  // namespace

const SettingKey* Settings::FindKnown(std::string_view key) const {
  for (const SettingKey& k : known_) {
    if (k.key == key) return &k;
  }
  return nullptr;
}

// With a file and a key the line reads: game.json: setting "volume": must be a number. A part that
// is empty is left out, or "settings" stands for the file.
std::string SettingsError::Message() const {
  std::string out = file.empty() ? std::string("settings") : file;
  if (!key.empty()) out += ": setting \"" + key + "\"";
  out += ": " + reason;
  return out;
}

std::optional<SettingsError> Settings::LoadFile(const std::string& path) {
  // One byte past the limit is enough to tell a file that is too large.
  const std::optional<std::string> text = ReadFileText(path, kMaxFileBytes + 1);
  if (!text) return SettingsError{path, "", "cannot be opened"};
  return LoadText(*text, path);
}

std::optional<SettingsError> Settings::LoadText(std::string_view text, const std::string& path) {
  if (text.size() > kMaxFileBytes) return SettingsError{path, "", "is too large to be settings"};

  nlohmann::ordered_json doc;
  try {
    // ordered_json keeps the order of the text, so of two bad settings the one written first is
    // reported.
    doc = nlohmann::ordered_json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    return SettingsError{path, "", "is not JSON (at byte " + std::to_string(e.byte) + ")"};
  } catch (const nlohmann::json::exception&) {
    return SettingsError{path, "", "is not JSON"};
  }
  if (!doc.is_object()) return SettingsError{path, "", "must hold one JSON object of settings"};

  // Filled aside and moved in at the end, so an error on the way leaves the previous file's values
  // in force.
  std::map<std::string, Value, std::less<>> layer;
  for (const auto& [key, v] : doc.items()) {
    // A key that is not known is kept too, as long as its value is text, a number or a boolean.
    const SettingKey* known = FindKnown(key);
    if (known && !JsonFits(known->kind, v)) {
      return SettingsError{path, key, std::string("must be ") + KindName(known->kind)};
    }
    std::string valueText;
    if (v.is_string()) {
      valueText = v.get<std::string>();
    } else if (v.is_boolean() || v.is_number()) {
      // dump writes the value as JSON text, true as "true" and 0.5 as "0.5", which the getters can
      // read back.
      valueText = v.dump();
    } else {
      return SettingsError{path, key, "must be text, a number or true/false"};
    }
    if (known) {
      // The right JSON kind can still hold a number out of range or a word that is no choice.
      if (auto why = Misfit(*known, valueText)) return SettingsError{path, key, *why};
    }
    layer[key] = Value{std::move(valueText), Origin::File};
  }
  file_ = path;
  fileLayer_ = std::move(layer);
  // A problem in the new values deserves its own line, even for a key already warned about.
  warned_.clear();
  return std::nullopt;
}

void Settings::ApplyEnvironment(const EnvironmentLookup& lookup) {
  const EnvironmentLookup read =
      lookup ? lookup : EnvironmentLookup([](const char* name) { return std::getenv(name); });
  // The environment is asked by name only, so a variable for a key neither known nor in the file
  // goes unnoticed. The set asks once for a key that is in both.
  std::set<std::string, std::less<>> keys;
  for (const SettingKey& k : known_)
    keys.emplace(k.key);
  for (const auto& entry : fileLayer_)
    keys.insert(entry.first);
  // Starting afresh drops the values of variables that are no longer set.
  environmentLayer_.clear();
  for (const std::string& key : keys) {
    if (const char* v = read(EnvironmentName(key).c_str())) {
      environmentLayer_[key] = Value{v, Origin::Environment};
    }
  }
}

void Settings::Set(std::string_view key, std::string_view value) {
  commandLayer_[std::string(key)] = Value{std::string(value), Origin::CommandLine};
  // The new value may be wrong in its own way, so the key may warn again.
  if (auto it = warned_.find(key); it != warned_.end()) warned_.erase(it);
}

std::optional<SettingsError> Settings::ApplyOverride(std::string_view assignment) {
  // Only the first '=' splits: "title=a=b" sets title to "a=b", and "title=" sets it to empty
  // text.
  const std::size_t eq = assignment.find('=');
  if (eq == std::string_view::npos) return SettingsError{"--set", "", "expected key=value"};
  const std::string_view key = assignment.substr(0, eq);
  if (key.empty()) return SettingsError{"--set", "", "the key before '=' is missing"};
  for (char c : key) {
    // isalnum is undefined for negative values, which a plain char may hold.
    const auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '.' && c != '_' && c != '-') {
      return SettingsError{"--set", std::string(key),
                           "a key is letters, digits, dots, dashes and underscores"};
    }
  }
  // A mistyped key would otherwise be kept for nobody and the run go on as if it had
  // taken effect.
  if (!known_.empty() && !FindKnown(key))
    return SettingsError{"--set", std::string(key), "is not a setting this program knows"};
  // The value goes in unchecked; a getter judges it when it is read.
  Set(key, assignment.substr(eq + 1));
  return std::nullopt;
}

// Returns a pointer into the layer, so it is for use at once, before that layer changes.
const Settings::Value* Settings::Lookup(std::string_view key) const {
  for (const auto* layer : {&commandLayer_, &environmentLayer_, &fileLayer_}) {
    if (auto it = layer->find(key); it != layer->end()) return &it->second;
  }
  return nullptr;
}

// Each key is noted in warned_, so a setting read again and again logs one line until Set or a
// newly loaded file clears the note.
void Settings::WarnOnce(std::string_view key, const Value& value, std::string_view why) const {
  if (warned_.contains(key)) return;
  warned_.emplace(key);
  std::string where;
  switch (value.origin) {
    case Origin::File:
      where = file_;
      break;
    case Origin::Environment:
      where = EnvironmentName(key);
      break;
    case Origin::CommandLine:
      where = "--set";
      break;
  }
  Log::Warning("settings: " + std::string(key) + " (from " + where + ") " + std::string(why) +
               "; using the default");
}

bool Settings::Has(std::string_view key) const {
  return Lookup(key) != nullptr;
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) const {
  const Value* v = Lookup(key);
  if (!v) return std::string(fallback);
  // Only a choice is held to its list here; a key of another kind gives its text as it stands.
  if (const SettingKey* known = FindKnown(key); known && known->kind == Kind::Choice) {
    if (auto why = Misfit(*known, v->text)) {
      WarnOnce(key, *v, *why);
      return std::string(fallback);
    }
  }
  return v->text;
}

template <typename T>
T Settings::GetNumber(std::string_view key, T fallback, SettingKind kind) const {
  const Value* v = Lookup(key);
  if (!v) return fallback;
  const SettingKey* known = FindKnown(key);
  // The key's range is checked only when it is read as its own kind. A Whole key read through
  // GetFloat skips this and is parsed as a plain number.
  if (known && known->kind == kind) {
    if (auto why = Misfit(*known, v->text)) {
      WarnOnce(key, *v, *why);
      return fallback;
    }
  }
  if (kind == Kind::Whole) {
    const auto n = ParseWhole(v->text);
    // Needed again for keys that are not known, which no Misfit has checked.
    if (n && *n <= std::numeric_limits<int>::max() && *n >= std::numeric_limits<int>::min()) {
      return static_cast<T>(*n);
    }
    WarnOnce(key, *v, "is not a whole number");
    return fallback;
  }
  const auto n = ParseNumber(v->text);
  if (n && std::abs(*n) <= std::numeric_limits<float>::max()) return static_cast<T>(*n);
  WarnOnce(key, *v, "is not a number");
  return fallback;
}

int Settings::GetInt(std::string_view key, int fallback) const {
  return GetNumber<int>(key, fallback, Kind::Whole);
}

float Settings::GetFloat(std::string_view key, float fallback) const {
  return GetNumber<float>(key, fallback, Kind::Number);
}

bool Settings::GetBool(std::string_view key, bool fallback) const {
  const Value* v = Lookup(key);
  if (!v) return fallback;
  if (v->text == "true" || v->text == "1") return true;
  if (v->text == "false" || v->text == "0") return false;
  // The match is exact, so "True" or "yes" ends here with the fallback.
  WarnOnce(key, *v, "is not true or false");
  return fallback;
}

// "audio.music-volume" becomes TOYSWAP_AUDIO_MUSIC_VOLUME. Dots and dashes both turn into
// underscores, so the key cannot be told back from the name, and "a.b" and "a_b" read the same
// variable.
std::string Settings::EnvironmentName(std::string_view key) {
  std::string name = "TOYSWAP_";
  for (char c : key) {
    if (c == '.' || c == '-') {
      name += '_';
    } else {
      name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  return name;
}

std::vector<std::string> Settings::KnownKeys() const {
  std::vector<std::string> keys;
  for (const SettingKey& k : known_)
    keys.emplace_back(k.key);
  return keys;
}

}  // namespace engine

#pragma once

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Why settings could not be read. The program prints Message() and exits with code 2.
struct SettingsError {
  std::string file;  // the settings file, or "--set" for a malformed override
  std::string key;   // the offending key, empty when the whole file is at fault
  std::string reason;

  std::string Message() const;
};

// What a known setting must hold: text, a number (within min and max), a whole number, true
// or false, or one of a few words (`choices`, separated by '|').
enum class SettingKind { Text, Number, Whole, Switch, Choice };
struct SettingKey {
  std::string_view key;
  SettingKind kind;
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  std::string_view choices = {};
};

// The program's settings. Which keys it knows, and what each must hold, is the program's
// list, given at construction (the game's is in game/GameSettings.h); the values
// themselves live in the settings file and in overrides. They come in three layers, each
// over the one before: the settings file (content/settings.json, one flat object with
// dotted keys), the environment (TOYSWAP_ + the key upper-cased with dots as underscores:
// TOYSWAP_PROFILE_KEY), and --set key=value on the command line.
//
// The file's values are checked when it is read: the keys this build knows must have
// their kind (text, number, whole number, true/false, or one of a few words); keys it does
// not know are kept for whoever reads them. Values from the environment and the command
// line are text and are converted when read: one that does not convert reads as the
// caller's fallback, and the first such read of a key logs one line (naming the key,
// never the value, since a value may be a key of the build).
//
// The program makes one and places it in the scene (scene.Emplace<Settings>(...));
// components reach it through GetScene().Find<Settings>(). Main thread only.
class Settings {
 public:
  // Looks a name up in the environment; the default is the process environment.
  using EnvironmentLookup = std::function<const char*(const char* name)>;

  // `known` must outlive the settings (the lists are constant tables).
  explicit Settings(std::span<const SettingKey> known = {}) : known_(known) {}

  // Reads the settings file, replacing the file layer. On an error the settings are left
  // as they were.
  std::optional<SettingsError> LoadFile(const std::string& path);
  // The same for text already read; `path` names it in errors and warnings.
  std::optional<SettingsError> LoadText(std::string_view text, const std::string& path);
  // Reads the environment layer for every key this build knows and every key of the file.
  void ApplyEnvironment(const EnvironmentLookup& lookup = {});
  // The command-line layer.
  void Set(std::string_view key, std::string_view value);
  // "key=value" from --set. The key is letters, digits, dots, dashes and underscores, and
  // one of the known keys when the program gave a list; the value may be empty.
  std::optional<SettingsError> ApplyOverride(std::string_view assignment);

  bool Has(std::string_view key) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  // true/false (1/0 also read as a switch from the environment or the command line).
  bool GetBool(std::string_view key, bool fallback = false) const;

  // The environment variable that overrides a key.
  static std::string EnvironmentName(std::string_view key);
  // The keys these settings know.
  std::vector<std::string> KnownKeys() const;

 private:
  enum class Origin { File, Environment, CommandLine };
  struct Value {
    std::string text;  // numbers and switches from the file in their JSON form
    Origin origin = Origin::File;
  };
  const Value* Lookup(std::string_view key) const;
  const SettingKey* FindKnown(std::string_view key) const;
  // GetInt and GetFloat: the value as a number of the known kind, or the fallback.
  template <typename T>
  T GetNumber(std::string_view key, T fallback, SettingKind kind) const;
  void WarnOnce(std::string_view key, const Value& value, std::string_view why) const;

  std::span<const SettingKey> known_;
  std::string file_;
  std::map<std::string, Value, std::less<>> fileLayer_;
  std::map<std::string, Value, std::less<>> environmentLayer_;
  std::map<std::string, Value, std::less<>> commandLayer_;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace engine

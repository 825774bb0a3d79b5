#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/store/KeyValueStore.h"

namespace engine::detail {

// The in-memory copy that both stores read and write: every key's current value, and the
// keys changed since the last successful flush (a key that is pending but has no value was
// deleted). The store that holds it decides what a flush does.
class StoreValues {
 public:
  using Value = std::variant<int, float, std::string>;
  using Map = std::map<std::string, Value, std::less<>>;
  using KeySet = std::set<std::string, std::less<>>;

  bool Has(std::string_view key) const { return Find(key) != nullptr; }
  const Value* Find(std::string_view key) const;
  KeyValueStore::Type TypeOf(std::string_view key) const;
  int GetInt(std::string_view key, int fallback) const;
  float GetFloat(std::string_view key, float fallback) const;
  std::string GetString(std::string_view key, std::string_view fallback) const;
  std::vector<std::string> Keys() const;

  // A write that leaves the value as it was (same type, same bits) changes nothing and
  // leaves nothing to flush.
  void Set(std::string_view key, Value value);
  void Erase(std::string_view key);
  // A value read from durable storage: present, and nothing to flush.
  void Load(std::string key, Value value);

  const Map& Values() const { return values_; }
  const KeySet& Pending() const { return pending_; }
  void ClearPending() { pending_.clear(); }
  // Every key becomes pending (a store that must write its whole state to a new file).
  void MarkAllPending();

 private:
  Map values_;
  KeySet pending_;
};

}  // namespace engine::detail

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreValues.h"

namespace engine::detail {

// The part every store shares: reads and writes go to the in-memory values, which keep
// track of what changed since the last flush. A store adds only how it flushes.
class ValuesStore : public KeyValueStore {
 public:
  bool HasKey(std::string_view key) const override { return values_.Has(key); }
  Type TypeOf(std::string_view key) const override { return values_.TypeOf(key); }
  int GetInt(std::string_view key, int fallback = 0) const override {
    return values_.GetInt(key, fallback);
  }
  float GetFloat(std::string_view key, float fallback = 0.0f) const override {
    return values_.GetFloat(key, fallback);
  }
  std::string GetString(std::string_view key, std::string_view fallback = {}) const override {
    return values_.GetString(key, fallback);
  }
  void SetInt(std::string_view key, int value) override { values_.Set(key, value); }
  void SetFloat(std::string_view key, float value) override { values_.Set(key, value); }
  void SetString(std::string_view key, std::string_view value) override {
    values_.Set(key, std::string(value));
  }
  void DeleteKey(std::string_view key) override { values_.Erase(key); }
  std::vector<std::string> Keys() const override { return values_.Keys(); }

 protected:
  StoreValues values_;
};

}  // namespace engine::detail

#pragma once

#include <memory>

#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreValues.h"

namespace engine {

// A store that lives in memory, for tests. It keeps, apart from the live values, what the
// last successful flush made "durable", so a test can start the game again on exactly what
// a real store would have kept (CopyOfFlushed), count flushes, and make flushes fail.
class MemoryStore final : public KeyValueStore {
 public:
  MemoryStore() = default;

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
  bool Flush() override;

  // Every call of Flush, successful or not.
  int FlushCount() const { return flushCount_; }
  bool HasUnflushedChanges() const { return !values_.Pending().empty(); }
  // While set, every flush fails (and logs, as a real store does) and keeps its changes.
  void SetFlushFails(bool fails) { flushFails_ = fails; }
  // A new store holding what the flushes so far made durable: the store as the next run
  // of the game would find it.
  std::unique_ptr<MemoryStore> CopyOfFlushed() const;

 private:
  detail::StoreValues values_;
  detail::StoreValues::Map durable_;
  int flushCount_ = 0;
  bool flushFails_ = false;
};

}  // namespace engine

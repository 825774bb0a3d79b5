#pragma once

#include <memory>

#include "platform/store/KeyValueStore.h"
#include "platform/store/ValuesStore.h"

namespace engine {

// A store that lives in memory, for tests. It keeps, apart from the live values, what the
// last successful flush made "durable", so a test can start the game again on exactly what
// a real store would have kept (CopyOfFlushed), count flushes, and make flushes fail.
class MemoryStore final : public detail::ValuesStore {
 public:
  MemoryStore() = default;

  bool Flush() override;

  // Every call of Flush, successful or not.
  int FlushCount() const { return flushCount_; }
  bool HasUnflushedChanges() const { return !values_.Pending().empty(); }
  // While set, every flush fails (and logs, as a real store does) and keeps its changes.
  void SetFlushFails(bool fails) { flushFails_ = fails; }
  // Plays a store whose saved data could not be read: it says so, and writes nothing.
  void SetReadFailed(bool failed) { readFailed_ = failed; }
  bool ReadFailed() const override { return readFailed_; }
  // As in a real store: from a failed flush until one succeeds.
  bool SaveFailing() const override {
    return readFailed_ || (lastFailed_ && HasUnflushedChanges());
  }
  // A new store holding what the flushes so far made durable: the store as the next run
  // of the game would find it.
  std::unique_ptr<MemoryStore> CopyOfFlushed() const;

 private:
  detail::StoreValues::Map durable_;
  int flushCount_ = 0;
  bool flushFails_ = false;
  bool readFailed_ = false;
  bool lastFailed_ = false;
};

}  // namespace engine

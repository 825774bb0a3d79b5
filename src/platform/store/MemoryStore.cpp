/*
 * Flush carries only the pending keys from the live values into a second map, and CopyOfFlushed
 * builds its store from that map alone.
 */
#include "platform/store/MemoryStore.h"

#include "platform/core/Log.h"

namespace engine {

bool MemoryStore::Flush() {
  ++flushCount_;
  // A store that could not read its data writes nothing over it.
  if (readFailed_) return false;
  lastFailed_ = flushFails_;
  if (flushFails_) {
    Log::Warning("store: flush to memory failed (failure set by the test)");
    return false;
  }
  for (const std::string& key : values_.Pending()) {
    if (const auto* value = values_.Find(key)) {
      durable_.insert_or_assign(key, *value);
    } else {
      // Pending but no longer held means deleted, so the durable entry goes too.
      durable_.erase(key);
    }
  }
  values_.ClearPending();
  return true;
}

std::unique_ptr<MemoryStore> MemoryStore::CopyOfFlushed() const {
  auto copy = std::make_unique<MemoryStore>();
  for (const auto& [key, value] : durable_)
    copy->values_.Load(key, value);
  // Without this, a copy taken of the copy would lack these values.
  copy->durable_ = durable_;
  return copy;
}

}  // namespace engine

#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The player's lasting state: integers, floats and texts under text keys. Reads and writes
// go to memory; Flush makes every change since the last flush durable at once (all of it
// or none). Reading a key that holds another type answers the default (0, 0.0 or the
// empty text), as the game expects; it is never an error. Main thread only.
class KeyValueStore {
 public:
  enum class Type { None, Int, Float, String };

  virtual ~KeyValueStore() = default;

  virtual bool HasKey(std::string_view key) const = 0;
  virtual Type TypeOf(std::string_view key) const = 0;
  virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
  virtual float GetFloat(std::string_view key, float fallback = 0.0f) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  // Every key now held, sorted (the headless driver's state dump lists them).
  virtual std::vector<std::string> Keys() const = 0;
  // Makes every change since the last flush durable. False when the write failed (the
  // changes stay pending and the next flush tries again); the failure is logged.
  virtual bool Flush() = 0;
  // True while changes cannot be made durable (the last write failed); they are kept and
  // the store tries again.
  virtual bool SaveFailing() const { return false; }
  // The saved data could not be read at the start (a storage that throws): the store runs
  // empty and writes nothing, so the data stays as it was for a later run.
  virtual bool ReadFailed() const { return false; }
  // A store that writes on a thread of its own: waits up to `limit` until every flushed
  // change is durable; true when it is (at once for a store that writes in Flush).
  virtual bool WaitUntilWritten(std::chrono::milliseconds /*limit*/) { return true; }
};

}  // namespace engine

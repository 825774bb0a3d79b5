#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/ValuesStore.h"

namespace engine {

// A page's lasting storage of named texts: the browser's local storage in the browser
// build (MakeLocalStorage), a map in tests. Writing one item replaces it whole or not at
// all.
class PageStorage {
 public:
  enum class ReadResult { Found, Missing, Failed };

  virtual ~PageStorage() = default;
  // Found puts the item's text in `text`; Failed is a storage that could not be read at all
  // (it threw), which says nothing of whether the item is there.
  virtual ReadResult Read(std::string_view name, std::string& text) const = 0;
  // False when the storage refused (full, switched off by the player).
  virtual bool Write(std::string_view name, std::string_view text) = 0;
};

// The player's store in the browser: the same keys, types and values as the desktop's
// store (so the saved profile is the same text), kept as one JSON document in one item of
// the page's storage:
//   {"toyswap.store": 1, "kv": {"Coins": ["int", 200], "Music": ["float", 0.5], ...}}
// A flush writes the whole document in one write, so the storage holds either all of a
// flush or none of it. Floats keep their exact bits (the number text reads back to the
// same float; a value that is not finite is written as the text "nan", "inf" or "-inf").
//
// An item that is not such a document is copied aside to the item "<name>.corrupt" (then
// ".corrupt.2", ".corrupt.3", ... when that one is taken), one log line says so, and the
// store starts empty: the player's data is never thrown away. When it cannot be kept aside
// (the storage is full) or the storage cannot be read at all, the game runs on an empty
// store that saves nothing this run, so the item stays as it was; SaveFailing says so.
// Main thread only.
class BrowserStore final : public detail::ValuesStore {
 public:
  static constexpr std::string_view kItemName = "toyswap.store";

  explicit BrowserStore(std::unique_ptr<PageStorage> storage,
                        std::string itemName = std::string(kItemName));

  // False when the storage refused the write; the changes stay pending and the next flush
  // tries again. The first failure of a run of failures is logged, and so is the recovery.
  // Always false in a run that saves nothing, as SaveFailing is true all along.
  bool Flush() override;
  // True while the last write was refused, and for a whole run that saves nothing.
  bool SaveFailing() const override { return failing_ || readOnly_; }
  // True for a run on an empty store because the item could not be read or kept aside.
  bool ReadFailed() const override { return readOnly_; }

  // Hands the page's item to another tab of the game: writes what is pending and from then
  // on writes nothing. Answers the document the item holds now, or nothing when this run
  // wrote nothing or its last write failed.
  std::optional<std::string> HandOver();

  // The document a flush writes (tests compare it with what the storage holds).
  std::string Document() const;

 private:
  void Load();
  void RunWithoutSaving(const std::string& why);

  std::unique_ptr<PageStorage> storage_;
  std::string itemName_;
  bool failing_ = false;
  bool readOnly_ = false;    // the item could not be read or kept aside: never written
  bool handedOver_ = false;  // another tab has the item now
  bool wrote_ = false;
};

// The browser's local storage of this page's origin (in the browser build only). Reads and
// writes are synchronous, so the store is whole before the game's first frame.
std::unique_ptr<PageStorage> MakeLocalStorage();

}  // namespace engine

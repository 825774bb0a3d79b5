#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/store/KeyValueStore.h"
#include "platform/store/ValuesStore.h"

namespace engine {

// The player's store on disk: one SQLite file, table
//   kv(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL)
// with type one of "int", "float", "string", in write-ahead-log mode. The whole table is
// read into memory at Open; reads and writes go to that copy, and Flush writes every change
// since the last flush in one transaction with synchronous=FULL, so a process killed at any
// moment leaves the file with either all of a flush or none of it. Keys and values only
// ever reach SQLite as bound parameters.
//
// A file that is not a database, is damaged, or holds a kv table of another shape is
// moved aside (same folder, a ".corrupt-<UTC time>" suffix, its -wal and -shm files with
// it), one log line says so and where, and the store starts empty: the player's file is
// never deleted. Changes that were never flushed are dropped at close (with a warning):
// the game flushes after every write. Changes that a failed flush left pending get one
// more flush at close. Main thread only.
class SqliteStore final : public detail::ValuesStore {
 public:
  // Opens (or creates) the store at `path`. Null when the folder is missing, is not a
  // folder, cannot be written, or the file cannot be opened; `error` (when given) then
  // holds one line that names the file and its folder.
  static std::unique_ptr<SqliteStore> Open(const std::string& path, std::string* error);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // False when the folder is gone or read-only, the file was replaced, or the write failed;
  // the changes stay pending and the next flush tries again. The first failure of a run of
  // failures is logged (one line), and so is the recovery. When the folder comes back
  // after it vanished, the flush makes a new file there and writes the whole store to it.
  bool Flush() override;

  bool SaveFailing() const override { return failing_; }
  // True when the last flush failed because the disk is full (or refused the write: a
  // quota, the file size limit).
  bool DiskFull() const { return diskFull_; }

  // Writes what the write-ahead log holds into the file itself and empties the log (when
  // no other connection reads it); false when it could not.
  bool Checkpoint();
  // The changes still pending (a lock held past the exit, a full disk) go to a small file
  // beside the store, "<path>.unsaved", written whole or not at all; the next Open takes
  // them back into the store before anything else. False when that file cannot be
  // written either (the changes then stay pending).
  bool KeepPendingForNextStart();

  const std::string& Path() const { return path_; }
  std::size_t PendingChanges() const { return values_.Pending().size(); }

 private:
  struct Connection;

  SqliteStore(std::string path, std::string folder);
  bool EnsureFile(std::string* why);
  bool WritePending(std::string* why);
  void TakeUnsaved();

  std::string path_;
  std::string folder_;
  std::unique_ptr<Connection> db_;
  bool failing_ = false;  // the last flush failed and said so in the log
  bool diskFull_ = false;
};

}  // namespace engine

#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/KeyValueStore.h"
#include "platform/store/ValuesStore.h"

struct sqlite3_stmt;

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
// never deleted. A row that cannot be read (a type the store does not know, a value that
// does not fit its type) is kept in the file under "<key>.damaged" (".damaged.2", ... when
// that is taken) by the first write, before anything can replace it, and the open says so.
// A write-ahead log that the last run left with saves in it (it was killed) is copied
// aside before SQLite reads it: as "<path>-wal.unclean" until this run closes cleanly,
// or, when some of its saves cannot be read (SQLite then drops them without a word), as
// "<path>-wal.corrupt-<UTC time>" for good, and the open says how much is dropped.
// A new file is made 0600, as every file of the player's. Another program holding the
// file's write lock does not stop the open: the store is read and the writes wait for the
// lock like any failed flush. Changes that were never flushed are dropped at close (with a
// warning): the game flushes after every write. Changes that a failed flush left pending
// get one more flush at close. Main thread only.
class SqliteStore final : public detail::ValuesStore {
 public:
  // Opens (or creates) the store at `path`. Null when the folder is missing, is not a
  // folder, cannot be written, or the file cannot be opened; `error` (when given) then
  // holds one line that names the file and its folder, and `diskFull` (when given) says
  // whether the file system refused a write for want of room.
  static std::unique_ptr<SqliteStore> Open(const std::string& path, std::string* error,
                                           bool* diskFull = nullptr);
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
  //
  // The file goes (or, when some of it could not be read, is moved aside) in the flush
  // that writes what it held, and that flush marks the store with the file's number, so a
  // file that outlives its write (a kill between the two) is known at the next open and
  // never applied over later changes. A file that is a symbolic link is not read.
  bool KeepPendingForNextStart();

  // How long a write waits for a lock another program holds before it fails (2 s unless
  // set); the writer shortens it as the exit's time runs out.
  void SetLockWait(std::chrono::milliseconds wait);

  const std::string& Path() const { return path_; }
  std::size_t PendingChanges() const { return values_.Pending().size(); }
  // True while the next flush has something to write: pending changes, rows to keep
  // aside, a kept file to settle.
  bool HasWorkToWrite() const;

  // The readers of what comes from the folder, on their own for the fuzzers.
  // A file of kept changes: its changes go into `into`; nothing when it holds none at all
  // (not JSON, another shape).
  struct KeptChanges {
    std::int64_t number = 0;  // 0: a file of an earlier version, without one
    int taken = 0;
    int unreadable = 0;  // entries that are no change
  };
  static std::optional<KeptChanges> ReadKeptChanges(std::string_view text,
                                                    detail::StoreValues& into);
  // A row of the kv table (key, type, value) as its value; nothing when the value does not
  // fit the type, or the type is none the store knows.
  static std::optional<detail::StoreValues::Value> ReadRow(sqlite3_stmt* row);

 private:
  struct Connection;
  struct Unsaved {
    std::string path;
    KeptChanges read;  // with unreadable entries, the file is moved aside, not removed
  };

  SqliteStore(std::string path, std::string folder);
  bool EnsureFile(std::string* why);
  bool WritePending(std::string* why);
  bool KeepDamagedRows(std::string* why);
  void TakeUnsaved();
  void SettleUnsaved();
  void KeepUncleanLog();

  std::string path_;
  std::string folder_;
  std::unique_ptr<Connection> db_;
  std::optional<Unsaved> unsaved_;    // taken back, not yet written
  std::vector<std::string> damaged_;  // keys of rows that cannot be read, not yet kept aside
  std::vector<std::pair<std::string, std::string>> keptDamaged_;  // by the write under way
  int lockWaitMs_ = 2000;
  std::string uncleanLogCopy_;  // the log an unclean end left, kept until a clean close
  bool failing_ = false;        // the last flush failed and said so in the log
  bool diskFull_ = false;
};

}  // namespace engine

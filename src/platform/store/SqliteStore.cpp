#include "platform/store/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <random>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace engine {
namespace {

// Corrupt makes Open move the file aside and try again; Failed makes it give up and leave the file
// where it is, because a lock or a missing permission says nothing about the contents.
enum class Status { Ok, Corrupt, Failed };

struct Outcome {
  Status status = Status::Ok;
  std::string reason;
  bool diskFull = false;  // the file system refused a write for want of room
};

// An extended result code carries its primary code in the low byte: SQLITE_CORRUPT_INDEX is 779,
// and 779 & 0xff is 11, SQLITE_CORRUPT.
bool IsCorruption(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool IsDiskFull(sqlite3* db, int code) {
  const int err = db ? sqlite3_system_errno(db) : 0;
  return (code & 0xff) == SQLITE_FULL || err == ENOSPC || err == EDQUOT || err == EFBIG;
}

Outcome FromSqlite(sqlite3* db, int code, std::string_view doing) {
  std::string reason(doing);
  reason += ": ";
  reason += db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return {IsCorruption(code) ? Status::Corrupt : Status::Failed, std::move(reason),
          IsDiskFull(db, code)};
}

std::string Errno(int err) {
  return std::strerror(err);
}

// "a/b.db" gives "a", "/b.db" gives "/" and a bare "b.db" gives ".", so the result can always be
// opened as a folder name.
std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// lstat does not follow links, so a symbolic link whose target is gone still counts as a name in
// use.
bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// A new or changed name in a folder survives a power cut only once the folder itself is synced,
// not just the file.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Renames without ever replacing a file that is already there.
bool RenameNoReplace(const std::string& from, const std::string& to, int* err) {
  // The kernel checks and renames in one step here, so no other process can slip a file in
  // between.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) {
    *err = errno;
    return false;
  }
  // A file system without the no-replace flag: check first (only this process names
  // files with this suffix, so the gap is harmless).
  if (Exists(to)) {
    *err = EEXIST;
    return false;
  }
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  *err = errno;
  return false;
}

// The stamp of a copy kept aside: its UTC time.
std::string Stamp() {
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  return stamp;
}

// Moves a file aside under "<path>.corrupt-<UTC time>", a name no other file has.
bool MoveFileAside(const std::string& path, std::string* movedTo, std::string* why) {
  const std::string base = path + ".corrupt-" + Stamp();
  for (int n = 1; n < 1000; ++n) {
    const std::string target = n == 1 ? base : base + "-" + std::to_string(n);
    int err = 0;
    if (!RenameNoReplace(path, target, &err)) {
      if (err == EEXIST) continue;
      *why = Errno(err);
      return false;
    }
    *movedTo = target;
    return true;
  }
  *why = "too many files of that name";
  return false;
}

// Moves an unreadable store and its log files aside.
bool MoveAside(const std::string& path, std::string* movedTo, std::string* why) {
  if (!MoveFileAside(path, movedTo, why)) return false;
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const std::string from = path + suffix;
    int err = 0;
    if (Exists(from)) RenameNoReplace(from, *movedTo + suffix, &err);
  }
  SyncFolder(FolderOf(path));
  return true;
}

// What SQLite's recovery will make of a write-ahead log: the frames whose checksums chain
// unbroken from the header, up to the last that ends a transaction, are the store's;
// frames of the same log (its salts) after a damaged one are saves it drops. Frames with
// other salts are left from before the log was last begun afresh and are no one's.
struct WalReport {
  std::uint64_t kept = 0;
  std::uint64_t dropped = 0;
};

std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

std::uint32_t LittleEndian32(const unsigned char* p) {
  return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) |
         std::uint32_t{p[0]};
}

void WalChecksum(bool bigEndian, const unsigned char* p, std::size_t n, std::uint32_t& s0,
                 std::uint32_t& s1) {
  for (std::size_t i = 0; i + 8 <= n; i += 8) {
    const std::uint32_t a = bigEndian ? BigEndian32(p + i) : LittleEndian32(p + i);
    const std::uint32_t b = bigEndian ? BigEndian32(p + i + 4) : LittleEndian32(p + i + 4);
    s0 += a + s1;
    s1 += b + s0;
  }
}

WalReport ReadWal(std::string_view bytes) {
  constexpr std::size_t kHeader = 32;
  constexpr std::size_t kFrameHeader = 24;
  WalReport report;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < kHeader) return report;
  const std::uint32_t magic = BigEndian32(data);
  const std::uint32_t pageSize = BigEndian32(data + 8);
  const bool pageSizeOk = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
  const std::size_t frameSize = kFrameHeader + (pageSizeOk ? pageSize : 4096);
  const std::uint64_t frames = (bytes.size() - kHeader) / frameSize;
  std::uint32_t s0 = 0, s1 = 0;
  const bool bigEndian = (magic & 1) != 0;
  WalChecksum(bigEndian, data, 24, s0, s1);
  if ((magic & ~1u) != 0x377f0682u || !pageSizeOk || s0 != BigEndian32(data + 24) ||
      s1 != BigEndian32(data + 28)) {
    report.dropped = frames;  // a header SQLite will not read: the whole log goes
    return report;
  }
  const std::uint32_t salt1 = BigEndian32(data + 16);
  const std::uint32_t salt2 = BigEndian32(data + 20);
  std::uint64_t valid = 0;
  bool broken = false;
  for (std::uint64_t i = 0; i < frames; ++i) {
    const unsigned char* f = data + kHeader + i * frameSize;
    const bool ours = BigEndian32(f + 8) == salt1 && BigEndian32(f + 12) == salt2;
    if (!broken) {
      WalChecksum(bigEndian, f, 8, s0, s1);
      WalChecksum(bigEndian, f + kFrameHeader, pageSize, s0, s1);
      if (ours && s0 == BigEndian32(f + 16) && s1 == BigEndian32(f + 20)) {
        ++valid;
        if (BigEndian32(f + 4) != 0) report.kept = valid;  // the end of a transaction
        continue;
      }
      broken = true;
    }
    if (ours) ++report.dropped;
  }
  // A log that simply stops (frames of a transaction without its end, a frame cut short)
  // is a write the kill interrupted: nothing it held had been saved. A whole frame of the
  // log that fails its checksum is damage, and the saves from there on are dropped.
  if (!broken || report.dropped == 0) {
    report.dropped = 0;
    return report;
  }
  report.dropped += valid - report.kept;
  if (bytes.size() > kHeader + frames * frameSize) ++report.dropped;
  return report;
}

// Writes a copy of `bytes` under `target`, whole or not at all; false when it cannot.
bool WriteCopy(const std::string& target, std::string_view bytes, bool replace) {
  const std::string scratch = target + ".part";
  const int fd =
      ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  bool ok = fd >= 0;
  for (std::size_t done = 0; ok && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  int err = 0;
  ok = ok && (replace ? ::rename(scratch.c_str(), target.c_str()) == 0
                      : RenameNoReplace(scratch, target, &err));
  if (!ok) ::unlink(scratch.c_str());
  return ok;
}

// A row kept aside because it could not be read: "<key>.damaged" or "<key>.damaged.<n>".
bool IsKeptDamaged(std::string_view key) {
  constexpr std::string_view kMark = ".damaged";
  if (key.ends_with(kMark)) return true;
  const auto dot = key.find_last_of('.');
  if (dot == std::string_view::npos || dot + 1 == key.size()) return false;
  for (const char c : key.substr(dot + 1)) {
    if (c < '0' || c > '9') return false;
  }
  return key.substr(0, dot).ends_with(kMark);
}

// Creating a file takes search permission on the folder as well as write permission, hence both
// flags in the access check.
bool CheckFolder(const std::string& folder, std::string* why) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) {
    *why = Errno(errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    *why = "not a folder";
    return false;
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    *why = "cannot write there (" + Errno(errno) + ")";
    return false;
  }
  return true;
}

// Owns one prepared statement and finalizes it on every way out of a scope. Copying is deleted
// because two owners would finalize it twice. Finalizing null does nothing, so a failed Prepare
// needs no cleanup.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt); }
  int Prepare(sqlite3* db, std::string_view sql) {
    return sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
  }
};

// The view points into SQLite's own memory: it ends with the next step, reset or finalize of the
// statement, so callers copy what they keep. The text is asked for before the byte count, so that
// the count is that of the UTF-8 form. A NULL column gives an empty view.
std::string_view ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
              : std::string_view();
}

// Folds only the ASCII letters, whatever the locale: 'W' (87) becomes 'w' (119).
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The float type is kept as the shortest decimal text that reads back to the same float:
// exact for every value (also -0, the infinities and NaN, which SQLite's REAL cannot hold),
// and readable in the file.
std::string FloatText(float value) {
  // The shortest form of a float has at most 9 digits, so with sign, point and exponent it stays
  // within 15 characters and the conversion cannot run out of room.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::optional<detail::StoreValues::Value> SqliteStore::ReadRow(sqlite3_stmt* row) {
  const std::string_view type = ColumnText(row, 1);
  const int storage = sqlite3_column_type(row, 2);
  if (type == "int") {
    if (storage != SQLITE_INTEGER) return std::nullopt;
    const sqlite3_int64 v = sqlite3_column_int64(row, 2);
    if (v < INT_MIN || v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
  }
  if (type == "float") {
    if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) {
      return static_cast<float>(sqlite3_column_double(row, 2));
    }
    if (storage != SQLITE_TEXT) return std::nullopt;
    const std::string_view text = ColumnText(row, 2);
    float v = 0.0f;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), v);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return v;
  }
  if (type == "string") {
    if (storage == SQLITE_TEXT) return std::string(ColumnText(row, 2));
    if (storage == SQLITE_BLOB) {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, 2));
      return std::string(bytes ? bytes : "",
                         static_cast<std::size_t>(sqlite3_column_bytes(row, 2)));
    }
    return std::nullopt;
  }
  return std::nullopt;
}

struct SqliteStore::Connection {
  sqlite3* db = nullptr;
  Statement upsert;
  Statement erase;
  dev_t device = 0;
  ino_t inode = 0;

  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() {
    // The members' own destructors run only after this body, so the statements are finalized by
    // hand before the close and set to null, which keeps those destructors from finalizing them
    // again.
    sqlite3_finalize(upsert.stmt);
    sqlite3_finalize(erase.stmt);
    upsert.stmt = erase.stmt = nullptr;
    sqlite3_close_v2(db);
  }

  int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

  // What the open found beside the values.
  struct Found {
    std::vector<std::string> damaged;  // rows that cannot be read, not kept aside yet
    int keptEarlier = 0;               // rows that cannot be read, kept aside by an earlier run
    bool locked = false;               // another program holds the write lock
  };
  // Opens the file, checks that it is our store (or makes it one) and reads it whole.
  Outcome OpenAndLoad(const std::string& path, detail::StoreValues& values, Found& found);

 private:
  Outcome CheckIntegrity();
  Outcome CheckTable(bool& haveTable);
  Outcome Load(detail::StoreValues& values, Found& found);
};

Outcome SqliteStore::Connection::OpenAndLoad(const std::string& path, detail::StoreValues& values,
                                             Found& found) {
  const bool isNew = !Exists(path);
  if (isNew) {
    // The player's alone, whatever the umask: SQLite gives the log files the mode of the
    // file they belong to. An empty file is a new store.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
  }
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return FromSqlite(db, rc, "cannot open the file");
  sqlite3_extended_result_codes(db, 1);
  // A lock another program holds is met briefly here: the store is read all the same, and
  // its writes wait for the lock as any failed write does.
  sqlite3_busy_timeout(db, 200);
  // The file is outside input: its schema may not run functions or alter the schema
  // tables behind our back.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  if (sqlite3_db_readonly(db, "main") == 1) return {Status::Failed, "the file is read-only"};

  // Everything is checked before anything is written, so a file that turns out not to be
  // ours is moved aside exactly as it was found.
  Outcome o = CheckIntegrity();
  if (o.status != Status::Ok) return o;
  bool haveTable = false;
  o = CheckTable(haveTable);
  if (o.status != Status::Ok) return o;

  {
    Statement wal;
    rc = wal.Prepare(db, "PRAGMA journal_mode=WAL");
    if (rc == SQLITE_OK) rc = sqlite3_step(wal.stmt);
    if (rc != SQLITE_ROW) return FromSqlite(db, rc, "cannot switch to write-ahead logging");
    if (!EqualsNoCase(ColumnText(wal.stmt, 0), "wal")) {
      return {Status::Failed, "cannot switch the file to write-ahead logging"};
    }
  }
  rc = Exec("PRAGMA synchronous=FULL");
  if (rc != SQLITE_OK) return FromSqlite(db, rc, "cannot set synchronous writes");
  // The store must be writable now, not at the first flush: a new file gets its table, an
  // old one has the write lock taken once.
  rc = Exec(haveTable ? "BEGIN IMMEDIATE; COMMIT;"
                      : "BEGIN IMMEDIATE;"
                        // Another copy starting at the same moment may have made it since
                        // the check above.
                        "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, "
                        "type TEXT NOT NULL, value NOT NULL);"
                        "COMMIT;");
  if (rc != SQLITE_OK) {
    const Outcome failed = FromSqlite(db, rc, "cannot write the file");
    if (!sqlite3_get_autocommit(db)) Exec("ROLLBACK");
    if ((rc & 0xff) != SQLITE_BUSY || !haveTable) return failed;
    found.locked = true;
  }
  sqlite3_busy_timeout(db, 2000);
  o = Load(values, found);
  if (o.status != Status::Ok) return o;

  rc = upsert.Prepare(db, "INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, ?2, ?3)");
  if (rc == SQLITE_OK) rc = erase.Prepare(db, "DELETE FROM kv WHERE key = ?1");
  if (rc != SQLITE_OK) return FromSqlite(db, rc, "cannot prepare the writes");

  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {Status::Failed, "the file vanished while opening"};
  device = st.st_dev;
  inode = st.st_ino;
  if (isNew) SyncFolder(FolderOf(path));
  return {};
}

Outcome SqliteStore::Connection::CheckIntegrity() {
  // A quick check reads every page, so a file cut short or overwritten in the middle is
  // found here rather than at some later read.
  Statement check;
  int rc = check.Prepare(db, "PRAGMA quick_check");
  if (rc == SQLITE_OK) rc = sqlite3_step(check.stmt);
  // Damage inside a database comes as rows of text, but a file that is no database at all makes
  // the step fail; FromSqlite then turns SQLITE_NOTADB into Corrupt, while a lock stays Failed.
  if (rc != SQLITE_ROW) return FromSqlite(db, rc, "integrity check");
  std::string_view first = ColumnText(check.stmt, 0);
  if (first == "ok") return {};
  // The report may run over many lines under a heading; the log line keeps the first
  // problem it names.
  while (first.starts_with("***") || first.starts_with('\n')) {
    // For a report such as "*** in database main ***" followed by a line on a page, this drops the
    // heading up to its line break. A heading with nothing after it is kept as the reason.
    const std::size_t end = first.find('\n');
    if (end == std::string_view::npos) break;
    first.remove_prefix(end + 1);
  }
  first = first.substr(0, first.find('\n'));
  return {Status::Corrupt, "integrity check: " + std::string(first)};
}

// Tells three cases apart: no kv at all is fine and leaves haveTable false, so that the caller
// creates the table; a kv of the expected shape sets it true; any other kv is Corrupt.
Outcome SqliteStore::Connection::CheckTable(bool& haveTable) {
  Statement kind;
  int rc = kind.Prepare(db, "SELECT type FROM sqlite_schema WHERE name = 'kv'");
  if (rc == SQLITE_OK) rc = sqlite3_step(kind.stmt);
  if (rc == SQLITE_DONE) {
    haveTable = false;
    return {};
  }
  if (rc != SQLITE_ROW) return FromSqlite(db, rc, "cannot read the schema");
  // Taken as a bool before the reset, which ends the life of the column text.
  const bool isTable = ColumnText(kind.stmt, 0) == "table";
  sqlite3_reset(kind.stmt);
  if (!isTable) return {Status::Corrupt, "its kv is not a table"};

  struct Column {
    std::string_view name;
    std::string_view type;
    // The column's place in the primary key counted from 1, or 0 when it is not part of the key,
    // as table_info reports it.
    int primaryKey;
  };
  constexpr Column kExpected[] = {{"key", "TEXT", 1}, {"type", "TEXT", 0}, {"value", "", 0}};
  Statement info;
  rc = info.Prepare(db, "PRAGMA table_info(kv)");
  if (rc != SQLITE_OK) return FromSqlite(db, rc, "cannot read the table's columns");
  std::size_t n = 0;
  bool shapeOk = true;
  while ((rc = sqlite3_step(info.stmt)) == SQLITE_ROW) {
    // A surplus column settles the verdict, but the loop reads on so that rc ends as SQLITE_DONE
    // and a read error is not mistaken for a wrong shape.
    if (n >= std::size(kExpected)) {
      shapeOk = false;
      ++n;
      continue;
    }
    const Column& want = kExpected[n++];
    // Columns of table_info used here: 1 is the name, 2 the declared type, 3 the NOT NULL flag and
    // 5 the place in the key. SQL type names ignore case, so only the type is compared that way.
    shapeOk = shapeOk && ColumnText(info.stmt, 1) == want.name &&
              EqualsNoCase(ColumnText(info.stmt, 2), want.type) &&
              sqlite3_column_int(info.stmt, 3) == 1 &&
              sqlite3_column_int(info.stmt, 5) == want.primaryKey;
  }
  if (rc != SQLITE_DONE) return FromSqlite(db, rc, "cannot read the table's columns");
  // The count matters too: a table with only the first two columns matches at each step and ends
  // with n = 2.
  if (!shapeOk || n != std::size(kExpected)) {
    return {Status::Corrupt, "its kv table has another shape"};
  }
  haveTable = true;
  return {};
}

Outcome SqliteStore::Connection::Load(detail::StoreValues& values, Found& found) {
  Statement rows;
  int rc = rows.Prepare(db, "SELECT key, type, value FROM kv");
  if (rc != SQLITE_OK) return FromSqlite(db, rc, "cannot read the table");
  while ((rc = sqlite3_step(rows.stmt)) == SQLITE_ROW) {
    auto value = ReadRow(rows.stmt);
    if (!value) {
      std::string key(ColumnText(rows.stmt, 0));
      if (IsKeptDamaged(key)) {
        ++found.keptEarlier;
      } else {
        found.damaged.push_back(std::move(key));
      }
      continue;
    }
    values.Load(std::string(ColumnText(rows.stmt, 0)), std::move(*value));
  }
  if (rc != SQLITE_DONE) return FromSqlite(db, rc, "cannot read the table");
  return {};
}

namespace {

std::string UnsavedPath(const std::string& path) {
  return path + ".unsaved";
}

// A number for a file of kept changes, never 0 (which a store that took none holds).
std::int64_t NewUnsavedNumber() {
  std::random_device device;
  std::uint32_t n = 0;
  while (n == 0)
    n = device() & 0x7fffffffu;
  return n;
}

std::int64_t StoreMark(sqlite3* db) {
  Statement mark;
  if (mark.Prepare(db, "PRAGMA user_version") != SQLITE_OK || sqlite3_step(mark.stmt) != SQLITE_ROW)
    return -1;
  return sqlite3_column_int64(mark.stmt, 0);
}

// One kept change as the store holds it; false when the entry is not one.
bool TakeChange(const nlohmann::json& c, detail::StoreValues& values) {
  if (!c.is_object() || !c.contains("key") || !c["key"].is_string()) return false;
  const std::string key = c["key"].get<std::string>();
  const nlohmann::json* type = c.contains("type") ? &c["type"] : nullptr;
  if (!type || !type->is_string()) return false;
  const std::string kind = type->get<std::string>();
  if (kind == "deleted") {
    values.Erase(key);
    return true;
  }
  if (!c.contains("value")) return false;
  const nlohmann::json& value = c["value"];
  if (kind == "int" && value.is_number_integer()) {
    const auto v = value.get<std::int64_t>();
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > INT_MAX) return false;
    if (v < INT_MIN || v > INT_MAX) return false;
    values.Set(key, static_cast<int>(v));
    return true;
  }
  if (kind == "float" && value.is_string()) {
    const std::string t = value.get<std::string>();
    float v = 0.0f;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
    values.Set(key, v);
    return true;
  }
  if (kind == "string" && value.is_string()) {
    values.Set(key, value.get<std::string>());
    return true;
  }
  return false;
}

}  // namespace

bool SqliteStore::KeepPendingForNextStart() {
  if (values_.Pending().empty()) return true;
  nlohmann::json changes = nlohmann::json::array();
  for (const std::string& key : values_.Pending()) {
    const auto* value = values_.Find(key);
    nlohmann::json change = {{"key", key}};
    if (!value) {
      change["type"] = "deleted";
    } else if (const int* i = std::get_if<int>(value)) {
      change["type"] = "int";
      change["value"] = *i;
    } else if (const float* f = std::get_if<float>(value)) {
      change["type"] = "float";
      change["value"] = FloatText(*f);
    } else {
      change["type"] = "string";
      change["value"] = std::get<std::string>(*value);
    }
    changes.push_back(std::move(change));
  }
  const nlohmann::json file = {{"number", NewUnsavedNumber()}, {"changes", std::move(changes)}};
  const std::string text = file.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  const std::string target = UnsavedPath(path_);
  // A file taken back at the start and not written since holds nothing the new one does
  // not (its changes are pending); one that was partly unreadable is moved aside first,
  // never written over.
  if (unsaved_ && unsaved_->read.unreadable > 0) {
    std::string movedTo, why;
    if (MoveFileAside(target, &movedTo, &why)) {
      Log::Warning("store: " + std::to_string(unsaved_->read.unreadable) + " entries of " + target +
                   " could not be read; it is kept as " + movedTo);
    }
  }
  // Written under a scratch name and renamed, so the file is always whole.
  const std::string scratch = target + ".part";
  const int fd =
      ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  bool ok = fd >= 0;
  for (std::size_t done = 0; ok && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  ok = ok && ::rename(scratch.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(scratch.c_str());
    return false;
  }
  SyncFolder(folder_);
  unsaved_.reset();
  Log::Warning("store: " + std::to_string(values_.Pending().size()) +
               " changes could not be written to " + path_ + " before the exit; they are kept in " +
               target + " for the next start");
  values_.ClearPending();
  return true;
}

void SqliteStore::TakeUnsaved() {
  const std::string from = UnsavedPath(path_);
  struct stat st {};
  if (::lstat(from.c_str(), &st) != 0) return;
  if (!S_ISREG(st.st_mode)) {
    Log::Warning("store: " + from + " is not a plain file (" +
                 (S_ISLNK(st.st_mode) ? "a symbolic link" : "another kind of file") +
                 "); it is not read and is left where it is");
    return;
  }
  const int fd = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  std::optional<std::string> text;
  if (fd >= 0) {
    text.emplace();
    char chunk[65536];
    for (;;) {
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) text.reset();
      if (n <= 0) break;
      text->append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
  }
  if (!text) {
    Log::Warning("store: cannot read " + from + " (" + Errno(errno) + "); it is left where it is");
    return;
  }
  detail::StoreValues scratch;
  const bool written = [&] {
    detail::StoreValues probe;
    const auto read = ReadKeptChanges(*text, probe);
    return read && read->number != 0 && read->number == StoreMark(db_->db);
  }();
  // The store already holds what a file with its number held (a run was stopped between
  // writing it and removing the file): later changes stand.
  const std::optional<KeptChanges> read = ReadKeptChanges(*text, written ? scratch : values_);
  if (!read) {
    std::string movedTo, why;
    if (MoveFileAside(from, &movedTo, &why)) {
      SyncFolder(folder_);
      Log::Warning("store: " + from + " holds no changes the store can read; it is kept as " +
                   movedTo);
    } else {
      Log::Warning("store: " + from + " holds no changes the store can read and cannot be " +
                   "moved aside (" + why + "); it is left where it is");
    }
    return;
  }
  Unsaved kept{from, *read};
  if (written) {
    kept.read.taken = 0;
    Log::Info("store: the changes kept in " + from + " were written to the store already");
  }
  unsaved_ = std::move(kept);
}

std::optional<SqliteStore::KeptChanges> SqliteStore::ReadKeptChanges(std::string_view text,
                                                                     detail::StoreValues& into) {
  const nlohmann::json file = nlohmann::json::parse(text, nullptr, false);
  // A file of an earlier version is the list alone.
  const nlohmann::json* changes = nullptr;
  KeptChanges read;
  if (file.is_array()) {
    changes = &file;
  } else if (file.is_object() && file.contains("changes") && file["changes"].is_array()) {
    changes = &file["changes"];
    // The store's mark holds 31 bits; a number it cannot hold is no number of ours.
    if (file.contains("number") && file["number"].is_number_integer()) {
      const auto n = file["number"].get<std::int64_t>();
      if (!file["number"].is_number_unsigned() || file["number"].get<std::uint64_t>() <= INT_MAX)
        read.number = n > 0 && n <= INT_MAX ? n : 0;
    }
  }
  if (!changes) return std::nullopt;
  for (const nlohmann::json& c : *changes) {
    if (TakeChange(c, into)) {
      ++read.taken;
    } else {
      ++read.unreadable;
    }
  }
  return read;
}

void SqliteStore::SettleUnsaved() {
  if (!unsaved_) return;
  const Unsaved kept = std::move(*unsaved_);
  unsaved_.reset();
  std::string said = "store: took " + std::to_string(kept.read.taken) +
                     " changes that the last run kept in " + kept.path;
  if (kept.read.unreadable == 0) {
    ::unlink(kept.path.c_str());
    if (kept.read.taken > 0) Log::Info(said);
  } else {
    std::string movedTo, why;
    said += "; " + std::to_string(kept.read.unreadable) + " entries of it could not be read";
    if (MoveFileAside(kept.path, &movedTo, &why)) {
      Log::Warning(said + ", so it is kept as " + movedTo);
    } else {
      Log::Warning(said + " and it cannot be moved aside (" + why + ")");
    }
  }
  SyncFolder(folder_);
}

// Deals only with changes already committed to the log; pending ones need a Flush first. TRUNCATE
// waits for other connections up to the busy timeout, and one that still holds on to the log makes
// the result false.
bool SqliteStore::Checkpoint() {
  if (!db_) return false;
  return sqlite3_wal_checkpoint_v2(db_->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                   nullptr) == SQLITE_OK;
}

void SqliteStore::SetLockWait(std::chrono::milliseconds wait) {
  lockWaitMs_ = static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, wait.count()));
  if (db_) sqlite3_busy_timeout(db_->db, lockWaitMs_);
}

bool SqliteStore::HasWorkToWrite() const {
  return !values_.Pending().empty() || unsaved_ || !damaged_.empty();
}

// Leaves db_ null. Open sets it before anything flushes, and EnsureFile and WritePending rely on
// that.
SqliteStore::SqliteStore(std::string path, std::string folder)
    : path_(std::move(path)), folder_(std::move(folder)) {}

void SqliteStore::KeepUncleanLog() {
  // A log left with saves in it: the last run did not close the store (a clean close
  // empties it into the file and removes it). SQLite's recovery drops what it cannot
  // read without a word, so the log as found is kept first.
  const std::string wal = path_ + "-wal";
  struct stat st {};
  if (::lstat(wal.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return;
  const int fd = ::open(wal.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  std::string bytes;
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  const WalReport report = ReadWal(bytes);
  if (report.dropped == 0) {
    // Read whole: one copy, replaced by the next unclean start, removed by a clean close.
    uncleanLogCopy_ = wal + ".unclean";
    if (!WriteCopy(uncleanLogCopy_, bytes, true)) uncleanLogCopy_.clear();
    SyncFolder(folder_);
    return;
  }
  const std::string base = wal + ".corrupt-" + Stamp();
  std::string kept;
  for (int n = 1; n < 1000 && kept.empty(); ++n) {
    const std::string target = n == 1 ? base : base + "-" + std::to_string(n);
    if (!Exists(target) && WriteCopy(target, bytes, false)) kept = target;
  }
  SyncFolder(folder_);
  Log::Warning("store: the last run did not end cleanly and " + std::to_string(report.dropped) +
               " pages of its last saves in " + wal +
               " cannot be read (cut short or damaged); the store has the saves before them" +
               (kept.empty() ? std::string(", and the log cannot be copied aside")
                             : ", and the log as found is kept as " + kept));
}

SqliteStore::~SqliteStore() {
  // Changes that a failed flush left pending were meant to be kept: the folder may take
  // them by now (it came back, or became writable again) though nothing flushed since.
  if (failing_ && HasWorkToWrite()) Flush();
  // A clean close: once the log is in the file, its copy from an unclean start goes.
  if (!uncleanLogCopy_.empty() && !HasWorkToWrite() && Checkpoint())
    ::unlink(uncleanLogCopy_.c_str());
  if (!values_.Pending().empty()) {
    Log::Warning("store: closing " + path_ + " with " + std::to_string(values_.Pending().size()) +
                 " changes that were never flushed; they are lost");
  }
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, std::string* error,
                                               bool* diskFull) {
  std::string scratch;
  std::string& err = error ? *error : scratch;
  if (diskFull) *diskFull = false;
  const std::string folder = FolderOf(path);
  std::string why;
  if (!CheckFolder(folder, &why)) {
    err = "cannot use the data folder " + folder + ": " + why;
    return nullptr;
  }
  std::unique_ptr<SqliteStore> store(new SqliteStore(path, folder));
  store->KeepUncleanLog();
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto connection = std::make_unique<Connection>();
    detail::StoreValues values;
    Connection::Found found;
    const Outcome o = connection->OpenAndLoad(path, values, found);
    if (o.status == Status::Ok) {
      store->db_ = std::move(connection);
      store->values_ = std::move(values);
      store->damaged_ = std::move(found.damaged);
      if (found.keptEarlier > 0) {
        Log::Info("store: " + std::to_string(found.keptEarlier) + " entries of " + path +
                  " that an earlier start could not read stay kept aside");
      }
      if (found.locked) {
        Log::Warning("store: " + path +
                     " is locked by another program; it is read, and saves wait for the lock");
      }
      store->TakeUnsaved();
      // What the open found to keep is written at once where the lock allows; else the
      // first flush that can write does it, before anything else it writes.
      if (!found.locked && store->HasWorkToWrite()) store->Flush();
      return store;
    }
    connection.reset();  // closes the file before it is moved
    if (o.status == Status::Failed || attempt == 1) {
      if (diskFull) *diskFull = o.diskFull;
      err = "cannot open the store " + path + " in the data folder " + folder + ": " + o.reason;
      return nullptr;
    }
    std::string movedTo;
    if (!MoveAside(path, &movedTo, &why)) {
      err = "the store " + path + " in the data folder " + folder + " is unreadable (" + o.reason +
            ") and cannot be moved aside: " + why;
      return nullptr;
    }
    Log::Warning("store: " + path + " is not a readable store (" + o.reason + "); moved it to " +
                 movedTo + " and started empty");
  }
  return nullptr;
}

bool SqliteStore::EnsureFile(std::string* why) {
  struct stat st {};
  if (::stat(path_.c_str(), &st) == 0) {
    if (st.st_dev != db_->device || st.st_ino != db_->inode) {
      *why = "the file was replaced by another one";
      return false;
    }
    if (::access(folder_.c_str(), W_OK | X_OK) != 0) {
      *why = "the data folder " + folder_ + " cannot be written (" + Errno(errno) + ")";
      return false;
    }
    return true;
  }
  if (errno != ENOENT) {
    *why = Errno(errno);
    return false;
  }
  // The file is gone (its folder was removed, perhaps made again). Writing on into the
  // unlinked file would lose everything at exit, so the store starts a new file where the
  // old one was, once the folder is there to hold it, and writes all it knows.
  if (!CheckFolder(folder_, why)) {
    *why = "the data folder " + folder_ + " is gone or cannot be written (" + *why + ")";
    return false;
  }
  auto connection = std::make_unique<Connection>();
  detail::StoreValues ignored;
  Connection::Found found;
  const Outcome o = connection->OpenAndLoad(path_, ignored, found);
  if (o.status != Status::Ok) {
    *why = "the file is gone and a new one cannot be made (" + o.reason + ")";
    return false;
  }
  db_ = std::move(connection);
  sqlite3_busy_timeout(db_->db, lockWaitMs_);
  damaged_.clear();  // they went with the old file
  values_.MarkAllPending();
  return true;
}

// Renames each unreadable row to a key of its own in the open transaction, so that no write
// after it replaces the row.
bool SqliteStore::KeepDamagedRows(std::string* why) {
  sqlite3* db = db_->db;
  Statement taken;
  Statement rename;
  if (taken.Prepare(db, "SELECT 1 FROM kv WHERE key = ?1") != SQLITE_OK ||
      rename.Prepare(db, "UPDATE kv SET key = ?2 WHERE key = ?1") != SQLITE_OK) {
    *why = sqlite3_errmsg(db);
    return false;
  }
  keptDamaged_.clear();
  for (const std::string& key : damaged_) {
    std::string target = key + ".damaged";
    for (int n = 2;; ++n) {
      sqlite3_bind_text64(taken.stmt, 1, target.data(), target.size(), SQLITE_STATIC, SQLITE_UTF8);
      const int rc = sqlite3_step(taken.stmt);
      sqlite3_reset(taken.stmt);
      if (rc == SQLITE_DONE && !values_.Has(target)) break;
      if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        *why = sqlite3_errmsg(db);
        return false;
      }
      target = key + ".damaged." + std::to_string(n);
    }
    sqlite3_bind_text64(rename.stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_text64(rename.stmt, 2, target.data(), target.size(), SQLITE_STATIC, SQLITE_UTF8);
    const int rc = sqlite3_step(rename.stmt);
    sqlite3_reset(rename.stmt);
    if (rc != SQLITE_DONE) {
      *why = sqlite3_errmsg(db);
      return false;
    }
    if (sqlite3_changes(db) == 1) keptDamaged_.emplace_back(key, target);
  }
  return true;
}

bool SqliteStore::WritePending(std::string* why) {
  sqlite3* db = db_->db;
  int rc = db_->Exec("BEGIN IMMEDIATE");
  if (rc == SQLITE_OK && !damaged_.empty() && !KeepDamagedRows(why)) rc = SQLITE_ERROR;
  if (rc == SQLITE_OK && unsaved_ && unsaved_->read.number != 0) {
    // Set with the changes the file held: the next open knows the file was written.
    const std::string mark = "PRAGMA user_version = " + std::to_string(unsaved_->read.number);
    rc = db_->Exec(mark.c_str());
  }
  for (auto it = values_.Pending().begin(); rc == SQLITE_OK && it != values_.Pending().end();
       ++it) {
    const std::string& key = *it;
    const auto* value = values_.Find(key);
    sqlite3_stmt* stmt = value ? db_->upsert.stmt : db_->erase.stmt;
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    std::string floatText;
    if (value) {
      if (const int* i = std::get_if<int>(value)) {
        sqlite3_bind_text(stmt, 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int64(stmt, 3, *i);
      } else if (const float* f = std::get_if<float>(value)) {
        floatText = FloatText(*f);
        sqlite3_bind_text(stmt, 2, "float", 5, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 3, floatText.data(), static_cast<int>(floatText.size()),
                          SQLITE_STATIC);
      } else {
        const std::string& s = std::get<std::string>(*value);
        sqlite3_bind_text(stmt, 2, "string", 6, SQLITE_STATIC);
        sqlite3_bind_text64(stmt, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
      }
    }
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
  if (rc == SQLITE_OK) rc = db_->Exec("COMMIT");
  if (rc == SQLITE_OK) return true;
  if (why->empty()) *why = sqlite3_errmsg(db);
  // A write the file system refused (no room, a quota, the size limit) counts as a full
  // disk: making room is then worth a try.
  diskFull_ = IsDiskFull(db, rc) || rc == SQLITE_IOERR_WRITE;
  if (!sqlite3_get_autocommit(db)) db_->Exec("ROLLBACK");
  return false;
}

bool SqliteStore::Flush() {
  if (!HasWorkToWrite()) return true;
  std::string why;
  diskFull_ = false;
  if (EnsureFile(&why) && WritePending(&why)) {
    values_.ClearPending();
    for (const auto& [key, target] : keptDamaged_) {
      Log::Warning("store: the entry \"" + Log::Printable(key) + "\" of " + path_ +
                   " cannot be read (its type or value fits none the store knows); it is kept "
                   "as \"" +
                   Log::Printable(target) + "\"");
    }
    keptDamaged_.clear();
    damaged_.clear();
    SettleUnsaved();
    if (failing_) {
      Log::Info("store: " + path_ + " is written again");
      failing_ = false;
    }
    return true;
  }
  if (!failing_) {
    Log::Warning("store: could not flush " + std::to_string(values_.Pending().size()) +
                 " changes to " + path_ + ": " + why + "; they stay pending");
    failing_ = true;
  }
  return false;
}

}  // namespace engine

/*
 * Tests the key-value stores by writing values, flushing, and looking at what a second open or a
 * direct SQLite connection finds. The interface tests run once for each store through one shared
 * pointer type, and a separate test covers the memory store's flush aids. The disk tests share a
 * pattern: prepare a file in a temporary folder, perhaps damage it, open it while capturing the
 * log, then compare values, leftover files and log lines. The order matters in them, since closing
 * a store changes what lies on disk and an open may move or rename what it finds. Stderr logging
 * is off during the fixtures' tests so that expected failures stay quiet.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "StoreTestSupport.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "support/Numbered.h"

namespace engine {
namespace {

using store_test::ReadFile;
using store_test::TempDir;
using store_test::WriteFile;
namespace fs = std::filesystem;

// EXPECT is used since the ASSERT macros return without a value and so cannot stand in a function
// that returns one. A failed open therefore records the failure with its reason and hands a null
// pointer to the caller.
std::unique_ptr<SqliteStore> OpenOrFail(const std::string& path) {
  std::string error;
  auto store = SqliteStore::Open(path, &error);
  EXPECT_TRUE(store) << error;
  return store;
}

// Runs SQL on a file directly, as another program would.
void RunSql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT here leaves this helper and not the test that called it; the test is marked as
  // failed but runs on.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
  // The message is set by SQLite on an error and belongs to the caller, who must free it with
  // SQLite's own function. After a success it is still null, which sqlite3_free accepts.
  sqlite3_free(message);
  sqlite3_close(db);
}

// Finds files moved aside by the marker in their names, so a test need not know the rest of the
// name. Directory iteration has no fixed order, hence the sort before the paths are returned.
std::vector<std::string> CorruptCopies(const TempDir& dir) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir.Path())) {
    const std::string name = entry.path().filename().string();
    if (name.find(".corrupt-") != std::string::npos) found.push_back(entry.path().string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// --- The interface, the same for both stores ---------------------------------------------

enum class Kind { Memory, Sqlite };

// Each TEST_P below runs once per Kind against the base interface, so an expectation added here
// must hold for both stores. The temporary folder is made for the memory store too, which does not
// use it.
class AnyStore : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    Log::SetStderrEnabled(false);
    if (GetParam() == Kind::Memory) {
      store_ = std::make_unique<MemoryStore>();
    } else {
      store_ = OpenOrFail(dir_.File("store.sqlite3"));
    }
    // A fatal failure in SetUp makes the framework skip the test body, so the bodies can
    // dereference the pointer without checking it.
    ASSERT_TRUE(store_);
  }
  void TearDown() override {
    // Closed while stderr is still off, because a store that closes with unflushed changes may log
    // about it, and most of these tests never flush.
    store_.reset();
    Log::SetStderrEnabled(true);
  }
  TempDir dir_;
  std::unique_ptr<KeyValueStore> store_;
};

TEST_P(AnyStore, AnotherTypeReadsAsTheFallback) {
  KeyValueStore& s = *store_;
  s.SetInt("i", 7);
  s.SetFloat("f", 0.5f);
  s.SetString("s", "text");
  using T = KeyValueStore::Type;
  EXPECT_EQ(s.TypeOf("i"), T::Int);
  EXPECT_EQ(s.TypeOf("f"), T::Float);
  EXPECT_EQ(s.TypeOf("s"), T::String);
  EXPECT_EQ(s.TypeOf("none"), T::None);

  EXPECT_EQ(s.GetInt("i"), 7);
  EXPECT_EQ(s.GetFloat("f"), 0.5f);
  EXPECT_EQ(s.GetString("s"), "text");
  // Each list holds the keys of the two other types and one that does not exist: all three must
  // give the fallback, whether it is the default one or the caller's.
  for (const char* key : {"f", "s", "none"}) {
    EXPECT_EQ(s.GetInt(key), 0) << key;
    EXPECT_EQ(s.GetInt(key, -3), -3) << key;
  }
  for (const char* key : {"i", "s", "none"}) {
    EXPECT_EQ(s.GetFloat(key), 0.0f) << key;
    EXPECT_EQ(s.GetFloat(key, 2.5f), 2.5f) << key;
  }
  for (const char* key : {"i", "f", "none"}) {
    EXPECT_EQ(s.GetString(key), "") << key;
    EXPECT_EQ(s.GetString(key, "dflt"), "dflt") << key;
  }
  // A write of another type replaces the type.
  s.SetString("i", "now text");
  EXPECT_EQ(s.TypeOf("i"), T::String);
  // The caller's 9 must come back, not the 7 stored before: the old value may not linger behind
  // the new type.
  EXPECT_EQ(s.GetInt("i", 9), 9);
}

TEST_P(AnyStore, HasKeyDeleteAndKeys) {
  KeyValueStore& s = *store_;
  EXPECT_FALSE(s.HasKey("b"));
  // Zero values and an empty text are stored on purpose: they equal the getters' default
  // fallbacks, so presence has to be tracked apart from the value.
  s.SetInt("b", 0);
  s.SetString("a", "");
  s.SetFloat("c", 0.0f);
  EXPECT_TRUE(s.HasKey("b"));
  EXPECT_TRUE(s.HasKey("a"));  // an empty text is still a value
  // The keys went in as b, a, c and must come out sorted.
  EXPECT_EQ(s.Keys(), (std::vector<std::string>{"a", "b", "c"}));
  s.DeleteKey("b");
  // Deleting an absent key is allowed and must not disturb the others or make the next flush fail.
  s.DeleteKey("never there");
  EXPECT_FALSE(s.HasKey("b"));
  EXPECT_EQ(s.GetInt("b", 4), 4);
  EXPECT_EQ(s.Keys(), (std::vector<std::string>{"a", "c"}));
  EXPECT_TRUE(s.Flush());
  EXPECT_TRUE(s.Flush());  // nothing left to write
}

// The lambda gives each instance a readable suffix in place of an index. The framework takes
// letters, digits and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Stores, AnyStore, ::testing::Values(Kind::Memory, Kind::Sqlite),
                         [](const auto& info) {
                           return info.param == Kind::Memory ? "Memory" : "Sqlite";
                         });

// --- MemoryStore's test aids ---------------------------------------------------------------

TEST(MemoryStore, KeepsWhatWasFlushedApartFromWhatWasNot) {
  MemoryStore s;
  s.SetInt("kept", 1);
  s.SetInt("gone", 2);
  EXPECT_TRUE(s.Flush());
  // From here the flushed state (kept=1, gone=2) and the live state (kept=3, late=4, no gone)
  // differ by a delete, an overwrite and a new key, one of each kind of change.
  s.DeleteKey("gone");
  s.SetInt("kept", 3);
  s.SetInt("late", 4);
  EXPECT_TRUE(s.HasUnflushedChanges());

  s.SetFlushFails(true);
  {
    ScopedLogCapture log;
    Log::SetStderrEnabled(false);
    EXPECT_FALSE(s.Flush());
    Log::SetStderrEnabled(true);
    EXPECT_EQ(log.Lines().size(), 1u);
  }
  EXPECT_TRUE(s.HasUnflushedChanges());
  // Failed flushes count as well: one that succeeded and one that failed make 2.
  EXPECT_EQ(s.FlushCount(), 2);
  // The copy plays the part of a restart: it starts from the last successful flush, so the failed
  // one must have left no trace in it.
  auto restarted = s.CopyOfFlushed();
  EXPECT_EQ(restarted->GetInt("kept"), 1);
  EXPECT_TRUE(restarted->HasKey("gone"));
  EXPECT_FALSE(restarted->HasKey("late"));
  EXPECT_FALSE(restarted->HasUnflushedChanges());

  s.SetFlushFails(false);
  // No value is set again before this flush, so it succeeds in writing all three changes only if
  // the failed flush kept them pending.
  EXPECT_TRUE(s.Flush());
  restarted = s.CopyOfFlushed();
  EXPECT_EQ(restarted->GetInt("kept"), 3);
  EXPECT_FALSE(restarted->HasKey("gone"));
  EXPECT_EQ(restarted->GetInt("late"), 4);
}

// --- SqliteStore on disk ------------------------------------------------------------------

class SqliteStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetStderrEnabled(false); }
  void TearDown() override { Log::SetStderrEnabled(true); }
  TempDir dir_;
  // Built from dir_, so dir_ must stay declared above it: members are initialised in the order of
  // their declaration.
  std::string path_ = dir_.File("store.sqlite3");
};

TEST_F(SqliteStoreTest, EveryValueRoundTripsExactlyAcrossReopen) {
  // Values that a short decimal text or a plain comparison would lose: fractions with no exact
  // binary form, the sign of negative zero, the smallest denormal, both ends of the range, the
  // infinities and NaN.
  const float floats[] = {0.1f,
                          0.3f,
                          -0.0f,
                          1e-7f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};
  const int ints[] = {0, -1, 1, INT_MAX, INT_MIN};
  std::string big(100 * 1024, 'x');
  for (std::size_t i = 0; i < big.size(); ++i)
    big[i] = static_cast<char>('a' + i % 26);
  // The explicit length 7 counts "be", the null byte and "fore"; built from the bare literal, the
  // string would end after two characters. The key made of SQL would break any statement that had
  // keys pasted into its text, and the empty key shows that no key is treated as missing.
  const std::pair<std::string, std::string> texts[] = {
      {"empty", ""},
      {"quotes", "it's \"quoted\"; --"},
      {"'); DROP TABLE kv; --", "a key that is SQL"},
      {"nul", std::string("be\0fore", 7)},
      {"utf8", "h\xc3\xa9llo \xe2\x9c\x93"},
      {"big", big},
      {"", "an empty key"},
  };
  {
    auto s = OpenOrFail(path_);
    for (std::size_t i = 0; i < std::size(floats); ++i)
      s->SetFloat(test_support::Numbered("f", i), floats[i]);
    for (std::size_t i = 0; i < std::size(ints); ++i)
      s->SetInt(test_support::Numbered("i", i), ints[i]);
    for (const auto& [key, value] : texts)
      s->SetString(key, value);
    ASSERT_TRUE(s->Flush());
  }
  auto s = OpenOrFail(path_);
  for (std::size_t i = 0; i < std::size(floats); ++i) {
    // The fallback 42 equals none of the tested values, so a lost key cannot pass as a stored one,
    // not even for NaN.
    const float got = s->GetFloat(test_support::Numbered("f", i), 42.0f);
    if (std::isnan(floats[i])) {
      EXPECT_TRUE(std::isnan(got));
    } else {
      // Bits are compared because == holds between -0.0 and 0.0 and would hide a lost sign. NaN is
      // tested apart above, as its exact bits are not promised.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(floats[i]))
          << floats[i] << " came back as " << got;
    }
  }
  for (std::size_t i = 0; i < std::size(ints); ++i)
    EXPECT_EQ(s->GetInt(test_support::Numbered("i", i)), ints[i]);
  for (const auto& [key, value] : texts)
    EXPECT_EQ(s->GetString(key), value) << key;
  // 10 floats, 5 ints and 7 texts make 22 keys. The count also catches a lost 0 or empty text,
  // which the getters above would report just like a stored one.
  EXPECT_EQ(s->Keys().size(), std::size(floats) + std::size(ints) + std::size(texts));
}

TEST_F(SqliteStoreTest, OnlyFlushedChangesSurviveAndDeletesAreKept) {
  {
    auto s = OpenOrFail(path_);
    s->SetInt("a", 1);
    s->SetInt("b", 2);
    s->SetString("t", "int soon");
    ASSERT_TRUE(s->Flush());
    s->DeleteKey("a");
    // Overwrites a text that is already in the file with an int, so the row's type has to change
    // along with its value.
    s->SetInt("t", 5);
    ASSERT_TRUE(s->Flush());
    s->SetInt("b", 99);  // never flushed
    s->SetInt("c", 3);
    // The capture must begin before the reset, since the warning comes from closing the store with
    // b and c still pending.
    ScopedLogCapture log;
    s.reset();
    EXPECT_EQ(log.Count("never flushed"), 1);
  }
  auto s = OpenOrFail(path_);
  EXPECT_FALSE(s->HasKey("a"));
  EXPECT_EQ(s->GetInt("b"), 2);
  EXPECT_FALSE(s->HasKey("c"));
  EXPECT_EQ(s->TypeOf("t"), KeyValueStore::Type::Int);
  EXPECT_EQ(s->GetInt("t"), 5);
}

// The file is what the data folder's other readers (the state dump, a person with a SQLite
// shell) expect: one table of that shape, in write-ahead-log mode.
TEST_F(SqliteStoreTest, FileHoldsOneTableOfKeysTypesAndValues) {
  auto s = OpenOrFail(path_);
  s->SetInt("Music", 0);
  s->SetFloat("Effects", 1.0f);
  s->SetString("PlayerProfile", "abc");
  ASSERT_TRUE(s->Flush());

  sqlite3* db = nullptr;
  // A second, read-only connection looks at the file while the store still has it open;
  // write-ahead logging lets a reader see committed rows beside the writer's connection.
  ASSERT_EQ(sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  // Runs one query and joins each row's columns with '|', so a whole result compares as a list of
  // strings. SQL NULL comes back as a null pointer and is spelled out.
  const auto rows = [&](const char* sql) {
    std::vector<std::string> out;
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::string row;
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        const auto* t = sqlite3_column_text(stmt, c);
        if (c) row += '|';
        row += t ? reinterpret_cast<const char*>(t) : "NULL";
      }
      out.push_back(row);
    }
    sqlite3_finalize(stmt);
    return out;
  };
  EXPECT_EQ(rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
  EXPECT_EQ(rows("SELECT name, sql FROM sqlite_schema WHERE type = 'table'"),
            std::vector<std::string>{"kv|CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type TEXT "
                                     "NOT NULL, value NOT NULL)"});
  // A float is stored as text, so 1.0f reads as "1" with storage class text, while an int is a
  // real SQLite integer. The value column has no declared type, so SQLite keeps each value in the
  // class it was given.
  EXPECT_EQ(rows("SELECT key, type, typeof(value), value FROM kv ORDER BY key"),
            (std::vector<std::string>{"Effects|float|text|1", "Music|int|integer|0",
                                      "PlayerProfile|string|text|abc"}));
  sqlite3_close(db);
}

// Rows that another writer (or a damaged byte) left with a type we do not know or a value
// that does not fit their type are kept in the file under a key of their own before
// anything is written, one log line each; the rest of the player's state is read, and a
// later write to the same key replaces nothing of what was found.
TEST_F(SqliteStoreTest, RowsThatFitNoTypeAreKeptAsideBeforeAnythingReplacesThem) {
  // Two rows are good; 'real' counts as good though its float is a number and not text. Five do
  // not fit: an unknown type, text under int, 9000000000 above INT_MAX, trailing words after a
  // float, and a number under string. The eighth already bears the name 'num' would be moved to.
  RunSql(path_,
         "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL);"
         "INSERT INTO kv VALUES('good', 'int', 4), ('real', 'float', 0.5),"
         " ('PlayerProfile', 'strinf', 'abc'), ('textint', 'int', 'x'),"
         " ('huge', 'int', 9000000000), ('badfloat', 'float', '1.5 apples'),"
         " ('num', 'string', 3), ('num.damaged', 'string', 2);");
  {
    ScopedLogCapture log;
    auto s = OpenOrFail(path_);
    EXPECT_EQ(s->Keys(), (std::vector<std::string>{"good", "real"}));
    EXPECT_EQ(s->GetInt("good"), 4);
    EXPECT_EQ(s->GetFloat("real"), 0.5f);
    EXPECT_EQ(log.Count("cannot be read"), 5) << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(log.Count("kept as \"PlayerProfile.damaged\""), 1);
    // "num.damaged" is taken by the row already in the file, so the new one gets the next free
    // name and neither overwrites the other.
    EXPECT_EQ(log.Count("kept as \"num.damaged.2\""), 1);
    EXPECT_EQ(log.Count("1 entries"), 1) << "the one an earlier start kept";
    // Writes to two keys whose damaged rows were just renamed. The rows read below must show the
    // new values and the old ones side by side.
    s->SetString("PlayerProfile", "new");
    s->SetInt("huge", 1);
    ASSERT_TRUE(s->Flush());
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key || '|' || type || '|' || value FROM kv ORDER BY key",
                               -1, &stmt, nullptr),
            SQLITE_OK);
  std::vector<std::string> rows;
  while (sqlite3_step(stmt) == SQLITE_ROW)
    rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  // SQLite's default order compares bytes, so capital P sorts before the lower-case keys. Ten rows
  // come from eight: none was lost and two were written anew.
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "PlayerProfile|string|new", "PlayerProfile.damaged|strinf|abc",
                      "badfloat.damaged|float|1.5 apples", "good|int|4", "huge|int|1",
                      "huge.damaged|int|9000000000", "num.damaged|string|2",
                      "num.damaged.2|string|3", "real|float|0.5", "textint.damaged|int|x"}));
  ScopedLogCapture log;
  auto again = OpenOrFail(path_);
  EXPECT_EQ(log.Count("cannot be read"), 0) << "kept once";
  EXPECT_EQ(again->GetString("PlayerProfile"), "new");
  EXPECT_TRUE(CorruptCopies(dir_).empty());
}

// What the last run kept beside the store ("<store>.unsaved") is taken back once: a
// damaged file is moved aside with whatever it held, never deleted; a file the store was
// written from already (a kill came between the write and the removal) changes nothing; a
// symbolic link is not followed. One log line each.
TEST_F(SqliteStoreTest, ChangesKeptForTheNextStartAreTakenOnceAndNeverDeletedDamaged) {
  struct Case {
    const char* name;
    std::string text;   // the file's bytes
    bool link = false;  // the file is a link to a file of these bytes
    int mark = 0;       // the store's mark, as a write of file `mark` leaves it
    int coins;          // the store's coins after the start
    int toys;           // its toys (0: none)
    bool keptAside;     // a copy ".unsaved.corrupt-..." holds the file
    const char* line;   // in the one log line
  };
  // The two raw literals join into one JSON object. Its number is what the store's mark is
  // compared with to tell whether this file has been written already.
  const std::string good = R"({"number":77,"changes":[{"key":"coins","type":"int","value":200},)"
                           R"({"key":"toys","type":"int","value":3}]})";
  // The store starts with 100 coins and no toys, so 200 or 3 shows that an entry was taken. In
  // "written already" the mark 77 equals the file's number and nothing changes. In the
  // out-of-range case the coins and the bool entry are refused but the toys are taken, and the
  // whole file is still kept aside.
  const Case cases[] = {
      {"whole", good, false, 0, 200, 3, false, "took 2 changes"},
      {"of an earlier version", R"([{"key":"coins","type":"int","value":200}])", false, 0, 200, 0,
       false, "took 1 changes"},
      {"written already", good, false, 77, 100, 0, false, "written to the store already"},
      {"not JSON", "[{\"key\":\"coins\",\"ty", false, 0, 100, 0, true, "no changes"},
      {"an entry out of range",
       R"({"number":5,"changes":[{"key":"coins","type":"int","value":9000000000},)"
       R"({"key":"toys","type":"int","value":3},{"key":"x","type":"bool","value":1}]})",
       false, 0, 100, 3, true, "2 entries of it could not be read"},
      {"a symbolic link", good, true, 0, 100, 0, false, "symbolic link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("store.sqlite3");
    {
      auto s = OpenOrFail(path);
      s->SetInt("coins", 100);
      ASSERT_TRUE(s->Flush());
    }
    // The mark lives in SQLite's user_version. Setting it from outside leaves the store as if the
    // file's changes had been written but the file not yet removed.
    if (c.mark) RunSql(path, ("PRAGMA user_version = " + std::to_string(c.mark)).c_str());
    const std::string unsaved = path + ".unsaved";
    if (c.link) {
      WriteFile(dir.File("elsewhere"), c.text);
      fs::create_symlink(dir.File("elsewhere"), unsaved);
    } else {
      WriteFile(unsaved, c.text);
    }
    {
      ScopedLogCapture log;
      auto s = OpenOrFail(path);
      EXPECT_EQ(s->GetInt("coins"), c.coins);
      EXPECT_EQ(s->GetInt("toys"), c.toys);
      EXPECT_EQ(s->PendingChanges(), 0u) << "written at the start";
      EXPECT_EQ(log.Count(".unsaved"), 1) << ::testing::PrintToString(log.Lines());
      EXPECT_EQ(log.Count(c.line), 1) << ::testing::PrintToString(log.Lines());
    }
    std::vector<std::string> copies;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
      if (entry.path().filename().string().starts_with("store.sqlite3.unsaved.corrupt-"))
        copies.push_back(entry.path().string());
    }
    ASSERT_EQ(copies.size(), c.keptAside ? 1u : 0u);
    if (c.keptAside) {
      // The copy must hold the original bytes, including the entries that could be read and were
      // taken.
      EXPECT_EQ(ReadFile(copies[0]), c.text);
    }
    EXPECT_EQ(fs::is_symlink(unsaved), c.link) << "a link is left where it is";
    if (!c.link) {
      EXPECT_FALSE(fs::exists(unsaved));
    }
    // The next start finds nothing more to take.
    ScopedLogCapture log;
    auto again = OpenOrFail(path);
    EXPECT_EQ(again->GetInt("coins"), c.coins);
    EXPECT_EQ(log.Count("took"), 0);
  }
}

// A kill leaves the last saves in the write-ahead log. A log that reads whole is copied
// aside until the store closes cleanly; one whose last saves cannot be read (SQLite drops
// them silently) is kept as found, for good, and the open says so in one line.
TEST_F(SqliteStoreTest, ALogLeftByAKillIsKeptAsideBeforeItIsRead) {
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;  // the log's bytes
    int coins;                                 // what the store holds after the open
    bool said;                                 // one line says saves were dropped
  };
  // The log holds two flushes, 200 coins and then 100. SQLite checks each frame's checksum, so a
  // flipped byte in the last one, or a missing tail, voids the second flush and the store falls
  // back to 200. The flip by 0x20 always changes the byte, and 100 bytes from the end lies inside
  // the last frame's page.
  const Case cases[] = {
      {"read whole", [](std::string&) {}, 100, false},
      {"a byte flipped in its last frame", [](std::string& b) { b[b.size() - 100] ^= 0x20; }, 200,
       true},
      // A kill in the middle of a write: that save never was one, and nothing is said.
      {"cut short in its last frame", [](std::string& b) { b.resize(b.size() - 1000); }, 200,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir played;
    const std::string from = played.File("store.sqlite3");
    auto s = OpenOrFail(from);
    s->SetInt("coins", 200);
    ASSERT_TRUE(s->Flush());
    s->SetInt("coins", 100);  // the purchase, in the log's last frames
    s->SetInt("Popit2", 1);
    ASSERT_TRUE(s->Flush());
    // What a kill leaves: the file and its log as they are while the store is open.
    TempDir dir;
    const std::string path = dir.File("store.sqlite3");
    // Both files are copied while the first store is still open, because its close would fold the
    // log into the main file and remove it.
    fs::copy_file(from, path);
    std::string log = ReadFile(from + "-wal");
    // More than one page's worth of bytes, so the log does hold frames and the damage lands in
    // them rather than in the header.
    ASSERT_GT(log.size(), 4096u);
    c.damage(log);
    WriteFile(path + "-wal", log);
    s.reset();
    {
      ScopedLogCapture lines;
      auto again = OpenOrFail(path);
      EXPECT_EQ(again->GetInt("coins"), c.coins);
      EXPECT_EQ(lines.Count("did not end cleanly"), c.said ? 1 : 0)
          << ::testing::PrintToString(lines.Lines());
      EXPECT_EQ(lines.Lines().size(), c.said ? 1u : 0u);
      // The temporary copy is made when nothing is reported, which includes the log cut short; a
      // reported log gets a lasting copy under another name instead.
      EXPECT_EQ(fs::exists(path + "-wal.unclean"), !c.said);
      if (!c.said) {
        EXPECT_TRUE(ReadFile(path + "-wal.unclean") == log);
      }
    }
    EXPECT_FALSE(fs::exists(path + "-wal.unclean")) << "a clean close has the log in the file";
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
      if (entry.path().filename().string().starts_with("store.sqlite3-wal.corrupt-"))
        kept.push_back(entry.path().string());
    }
    // Counted after the clean close, to show that the copy of a damaged log outlives it while the
    // temporary one does not.
    ASSERT_EQ(kept.size(), c.said ? 1u : 0u);
    if (c.said) {
      EXPECT_TRUE(ReadFile(kept[0]) == log) << "kept as found";
    }
  }
}

// A new store is the player's alone, whatever the umask; its log files take its mode.
TEST_F(SqliteStoreTest, ANewFileIsMadeForThePlayerAlone) {
  // Under this mask a file created with the usual mode would be 0644, readable by all, so 0600
  // below has to come from the store itself. The mask belongs to the whole process and is put back
  // at the end.
  const mode_t was = ::umask(022);
  {
    auto s = OpenOrFail(path_);
    s->SetInt("coins", 1);
    ASSERT_TRUE(s->Flush());
    // Checked while the store is open, since SQLite removes the log and shared-memory files when
    // the last connection closes cleanly.
    for (const std::string& file : {path_, path_ + "-wal", path_ + "-shm"}) {
      struct stat st {};
      ASSERT_EQ(::stat(file.c_str(), &st), 0) << file;
      EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
    }
  }
  ::umask(was);
}

// Whatever is in the way, the player's file is moved aside, never deleted, and the game
// starts on an empty store that works.
TEST_F(SqliteStoreTest, UnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
  // make puts the unusable file at the given path; the loop then treats all cases alike. Some are
  // not databases at all, others are valid databases whose kv is not the expected table.
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
  };
  // The fixed seed gives the same noise on every run, so a failure can be repeated.
  Random random(3);
  const auto randomBytes = [&](std::size_t n) {
    std::string bytes(n, '\0');
    for (char& c : bytes)
      c = static_cast<char>(random.Range(0, 256));
    return bytes;
  };
  const Case cases[] = {
      {"text", [](const std::string& p) { WriteFile(p, "my shopping list: milk, eggs\n"); }},
      {"random bytes", [&](const std::string& p) { WriteFile(p, randomBytes(8192)); }},
      {"header then noise",
       [&](const std::string& p) {
         // The length 16 takes in the null byte that ends SQLite's header string, so the file
         // passes for a database until the bytes after it are read.
         WriteFile(p, std::string("SQLite format 3\0", 16) + randomBytes(8192 - 16));
       }},
      {"kv of another shape",
       [](const std::string& p) {
         RunSql(p, "CREATE TABLE kv(key TEXT, value TEXT); INSERT INTO kv VALUES('a', 'b');");
       }},
      {"kv with a fourth column",
       [](const std::string& p) {
         RunSql(p,
                "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT "
                "NULL, extra);");
       }},
      {"kv is a view",
       [](const std::string& p) {
         RunSql(p, "CREATE TABLE t(x); CREATE VIEW kv AS SELECT x FROM t;");
       }},
      {"cut short mid-page",
       [&](const std::string& p) {
         {
           auto s = OpenOrFail(p);
           // About 120,000 bytes of values, far more than the four pages of 4096 required below,
           // so the cut removes real content.
           for (int i = 0; i < 300; ++i)
             s->SetString(test_support::Numbered("key", i), randomBytes(400));
           ASSERT_TRUE(s->Flush());
         }  // closing folds the log into the file
         ASSERT_FALSE(fs::exists(p + "-wal"));
         const auto size = fs::file_size(p);
         ASSERT_GT(size, 4u * 4096u);
         // Leaves three whole pages and 1000 bytes of the fourth, 13288 bytes in all, while the
         // header still describes the longer file.
         fs::resize_file(p, 3 * 4096 + 1000);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("store.sqlite3");
    c.make(path);
    // Read before the open, which moves the file away; the copy is compared with these bytes.
    const std::string original = ReadFile(path);

    ScopedLogCapture log;
    auto s = OpenOrFail(path);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->Keys().empty());
    const auto copies = CorruptCopies(dir);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(ReadFile(copies[0]) == original) << "the moved copy differs from the file";
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("moved it to " + copies[0]), std::string::npos) << log.Lines()[0];

    s->SetInt("fresh", 1);
    ASSERT_TRUE(s->Flush());
    // The old store must close first: in the assignment below the new one is opened before the old
    // pointer is released.
    s.reset();
    s = OpenOrFail(path);
    EXPECT_EQ(s->GetInt("fresh"), 1);
    // Still one copy: the replacement store is a valid file and the second open must not move it
    // aside too.
    EXPECT_EQ(CorruptCopies(dir).size(), 1u);
  }
}

// SQLite itself treats a file of zero length as an empty database, so there is nothing here to
// preserve.
TEST_F(SqliteStoreTest, EmptyFileIsANewStoreNotACorruptOne) {
  WriteFile(path_, "");
  auto s = OpenOrFail(path_);
  EXPECT_TRUE(s->Keys().empty());
  EXPECT_TRUE(CorruptCopies(dir_).empty());
}

TEST_F(SqliteStoreTest, FolderThatCannotHoldTheStoreIsAnErrorNamingIt) {
  WriteFile(dir_.File("plain-file"), "x");
  fs::create_directory(dir_.File("store-is-a-folder"));
  // Each path is paired with the folder its error must name: a parent that does not exist, a
  // parent that is a plain file, and a path that is itself a folder, where the folder around it is
  // named.
  const std::pair<std::string, std::string> cases[] = {
      {dir_.File("missing/store.sqlite3"), dir_.File("missing")},
      {dir_.File("plain-file/store.sqlite3"), dir_.File("plain-file")},
      {dir_.File("store-is-a-folder"), dir_.Path().string()},
  };
  for (const auto& [path, folder] : cases) {
    std::string error;
    EXPECT_FALSE(SqliteStore::Open(path, &error)) << path;
    EXPECT_NE(error.find(folder), std::string::npos) << error;
    // The error has to fit on one line.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
  EXPECT_TRUE(fs::is_directory(dir_.File("store-is-a-folder")));  // never moved aside
  EXPECT_TRUE(CorruptCopies(dir_).empty());
}

TEST_F(SqliteStoreTest, ReadOnlyFolderIsAnErrorAtOpenAndAtFlush) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  auto s = OpenOrFail(path_);
  s->SetInt("a", 1);
  ASSERT_TRUE(s->Flush());
  // Takes away the right to write but keeps read and search, so the files in the folder can still
  // be found.
  fs::permissions(dir_.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  s->SetInt("a", 2);
  ScopedLogCapture log;
  EXPECT_FALSE(s->Flush());
  EXPECT_EQ(log.Count("cannot be written"), 1);
  EXPECT_EQ(s->PendingChanges(), 1u);
  std::string error;
  EXPECT_FALSE(SqliteStore::Open(dir_.File("other.sqlite3"), &error));
  EXPECT_NE(error.find(dir_.Path().string()), std::string::npos) << error;
  fs::permissions(dir_.Path(), fs::perms::owner_all);
  // The right to write is back, and the change left pending by the failed flush goes out without
  // being set again.
  EXPECT_TRUE(s->Flush());
}

TEST_F(SqliteStoreTest, VanishedFolderFailsTheFlushUntilItIsBack) {
  auto s = OpenOrFail(path_);
  s->SetInt("before", 1);
  ASSERT_TRUE(s->Flush());

  // On POSIX systems an open file stays writable after its name is removed, so a write through the
  // old connection could seem to succeed in a file no later start can find. The flush must report
  // failure instead.
  fs::remove_all(dir_.Path());
  s->SetInt("after", 2);
  ScopedLogCapture log;
  EXPECT_FALSE(s->Flush());
  EXPECT_FALSE(s->Flush());
  EXPECT_EQ(log.Lines().size(), 1u) << "one line for a run of failures";
  EXPECT_NE(log.Lines()[0].find(path_), std::string::npos) << log.Lines()[0];
  // Two failed flushes leave the one change pending once, neither dropped nor doubled.
  EXPECT_EQ(s->PendingChanges(), 1u);

  // The folder comes back: the whole store is written to a new file, not just the change.
  fs::create_directories(dir_.Path());
  EXPECT_TRUE(s->Flush());
  EXPECT_EQ(log.Count("written again"), 1);
  s.reset();
  s = OpenOrFail(path_);
  // This key was flushed to the file that was removed and was not pending since, so finding it
  // proves that the store wrote out everything it held.
  EXPECT_EQ(s->GetInt("before"), 1);
  EXPECT_EQ(s->GetInt("after"), 2);
}

}  // namespace
}  // namespace engine

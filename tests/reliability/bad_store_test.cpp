// Damaged saved data: whatever is wrong with the store of the data folder, the game starts,
// says once what it found, plays on, and keeps the damaged data aside. Nothing the player
// had is deleted.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "Rig.h"
#include "app/StateDump.h"
#include "game/economy/PriceManager.h"
#include "game/economy/Profile.h"
#include "game/economy/QuorvaneAES.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace reliability {
namespace {

constexpr const char* kKey = "mockquiltbarnfog";
constexpr const char* kProfile = "PlayerProfile";
constexpr const char* kAside = "PlayerProfile.unreadable";

std::string Sealed(const std::string& json, const std::string& key = kKey) {
  return toyswap::QuorvaneAES::AesEncrypt(json, key);
}

// A profile the game could have written, with a few toys of the shipped catalogue.
std::string ProfileJson(int coins, const std::string& items) {
  return R"({"Coins":)" + std::to_string(coins) + R"(,"TradableItems":[)" + items +
         R"(],"FinisedGame":false})";
}

// The lines the game logged, without the pictures that are still being drawn (their
// checks are the art's tests).
std::vector<std::string> GameLines(const engine::ScopedLogCapture& log) {
  std::vector<std::string> out;
  for (const std::string& line : log.Lines()) {
    if (line.rfind("sprite ", 0) != 0) out.push_back(line);
  }
  return out;
}

// Boots on the folder, checks that the game runs: it reaches a screen, opens the trade
// table, and a coin change is saved.
void PlayAWhile(const fs::path& dir, const std::function<void(toyswap::PriceManager&)>& check) {
  toyswap::BootResult booted = Boot(OnFolder(dir));
  ASSERT_TRUE(booted.scene) << booted.error;
  engine::Scene& scene = *booted.scene;
  Play(scene, "frames 2\n");
  if (toyswap::CurrentScreen(scene) == "consent") Play(scene, "tap AcceptButton\nwait 0.3\n");
  ASSERT_EQ(toyswap::CurrentScreen(scene), "menu");
  Play(scene, "tap TradeModeButton\nwait 1.5\ndump\n");  // the dump shows the store as found
  EXPECT_EQ(toyswap::CurrentScreen(scene), "trade");
  toyswap::PriceManager* pm = toyswap::PriceManager::Instance();
  ASSERT_NE(pm, nullptr);
  if (check) check(*pm);
  pm->AddCoins(7);
}

struct StoreCase {
  const char* name;
  std::string stored;     // the damaged profile text
  const char* logSays;    // the one line's gist
  bool keptAside = true;  // the text is damaged, so it is kept under kAside
  int coinsAfter = 200;   // the balance the game starts with
  std::function<void(toyswap::PriceManager&)> check = {};
};

// Damaged profiles inside a sound store. The store's other keys (the consent, the tutorial
// flag) are the player's too and stay.
TEST(BadStore, DamagedProfilesAreKeptAsideAndTheGamePlaysOn) {
  const StoreCase cases[] = {
      {"not base64", "this is not base64!", "does not decrypt"},
      {"bytes that are not text", std::string("\xff\xfe\x00\x01zz", 6), "does not decrypt"},
      {"no whole number of blocks", "AAAAAAAAAAAAAAAAAAAAAAAA", "does not decrypt"},
      {"another key", Sealed(ProfileJson(900, ""), "otherkeyotherkey"), "does not decrypt"},
      {"sound crypto around text that is not JSON", Sealed("coins: lots"), "is not JSON"},
      {"JSON that is no object", Sealed("[1,2,3]"), "not a JSON object"},
      {"coins of the wrong type", Sealed(R"({"Coins":"900","TradableItems":[]})"),
       "\"Coins\" is not"},
      {"items of the wrong type", Sealed(R"({"Coins":5,"TradableItems":{"Popit0":3}})"),
       "is not a list"},
      {"a count of the wrong type", Sealed(ProfileJson(5, R"({"ID":"Popit0","OwnedAmount":3.5})")),
       "\"OwnedAmount\""},
      {"an identifier that is a number", Sealed(ProfileJson(5, R"({"ID":7,"OwnedAmount":3})")),
       "\"ID\" is not text"},
      {"a count past 32 bits",
       Sealed(ProfileJson(5, R"({"ID":"Popit0","OwnedAmount":99999999999})")), "\"OwnedAmount\""},
      {"coins past 32 bits", Sealed(ProfileJson(0, "").replace(9, 1, "-99999999999")),
       "\"Coins\" is not"},
      // Negative counts are the game's own rule broken, not unreadable text: the rest of the
      // profile is the player's and is kept; the counts read 0; the text as found is kept.
      {"negative counts",
       Sealed(
           ProfileJson(321, R"({"ID":"Popit0","OwnedAmount":-4},{"ID":"Popit1","OwnedAmount":2})")),
       "negative owned counts", true, 321,
       [](toyswap::PriceManager& pm) {
         EXPECT_EQ(pm.DoesUserOwnItem("Popit0"), 0);
         EXPECT_EQ(pm.DoesUserOwnItem("Popit1"), 2);
       }},
  };
  for (const StoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    EditStore(dir.Path(), [&](engine::KeyValueStore& s) {
      s.SetString(kProfile, c.stored);
      s.SetInt("userAgreedGDPR", 1);
      s.SetInt("tutorial", 1);
    });
    {
      engine::ScopedLogCapture log;
      PlayAWhile(dir.Path(), [&](toyswap::PriceManager& pm) {
        EXPECT_EQ(pm.GetCoins(), c.coinsAfter);
        if (c.check) c.check(pm);
      });
      const auto lines = GameLines(log);
      ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
      EXPECT_NE(lines[0].find(c.logSays), std::string::npos) << lines[0];
      EXPECT_EQ(lines[0].find('\n'), std::string::npos) << lines[0];
      if (c.keptAside) {
        EXPECT_NE(lines[0].find(kAside), std::string::npos) << lines[0];
      }
    }
    std::string why;
    auto after = engine::SqliteStore::Open(StoreFile(dir.Path()).string(), &why);
    ASSERT_TRUE(after) << why;
    EXPECT_TRUE(after->GetString(kAside) == c.stored) << "the damaged text was not kept as found";
    EXPECT_EQ(after->GetInt("userAgreedGDPR"), 1);
    EXPECT_EQ(after->GetInt("tutorial"), 1);
    EXPECT_TRUE(FilesNamed(dir.Path(), ".corrupt-").empty());
    // The game's new profile was saved and reads back.
    const auto plain = toyswap::QuorvaneAES::TryAesDecrypt(after->GetString(kProfile), kKey);
    ASSERT_TRUE(plain);
    const auto parsed = toyswap::ProfileFromJson(toyswap::StripControlCharacters(*plain));
    ASSERT_TRUE(parsed.profile) << parsed.error;
    EXPECT_EQ(parsed.profile->Coins, c.coinsAfter + 7);
  }
}

// Profiles that look odd but are the game's own: they load as they are, without a word.
TEST(BadStore, LargeButValidProfilesLoadWhole) {
  std::string many;
  for (int i = 0; i < 5000; ++i) {
    many +=
        R"({"ID":"Gone)" + std::to_string(i) + R"(","OwnedAmount":)" + std::to_string(i % 7) + "},";
  }
  many += R"({"ID":"Popit0","OwnedAmount":2147483647})";
  const struct {
    const char* name;
    std::string json;
    int coins;
    std::size_t entries;
  } cases[] = {
      {"thousands of entries of toys that left the catalogue", ProfileJson(55, many), 55, 5001},
      {"the largest balance and count", ProfileJson(INT_MAX, many.substr(many.rfind('{'))), INT_MAX,
       1},
      {"a balance in debt", ProfileJson(-40, ""), -40, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    EditStore(dir.Path(), [&](engine::KeyValueStore& s) {
      s.SetString(kProfile, Sealed(c.json));
      s.SetInt("userAgreedGDPR", 1);
    });
    engine::ScopedLogCapture log;
    PlayAWhile(dir.Path(), [&](toyswap::PriceManager& pm) {
      EXPECT_EQ(pm.GetCoins(), c.coins);
      EXPECT_EQ(pm.PlayerProfile().TradableItems.size(), c.entries);
      if (c.entries > 0) {
        EXPECT_EQ(pm.DoesUserOwnItem("Popit0"), INT_MAX);
      }
    });
    EXPECT_TRUE(GameLines(log).empty()) << ::testing::PrintToString(GameLines(log));
    std::string why;
    auto after = engine::SqliteStore::Open(StoreFile(dir.Path()).string(), &why);
    ASSERT_TRUE(after) << why;
    EXPECT_FALSE(after->HasKey(kAside));
    const auto plain = toyswap::QuorvaneAES::TryAesDecrypt(after->GetString(kProfile), kKey);
    ASSERT_TRUE(plain);
    const auto parsed = toyswap::ProfileFromJson(toyswap::StripControlCharacters(*plain));
    ASSERT_TRUE(parsed.profile) << parsed.error;
    EXPECT_EQ(parsed.profile->TradableItems.size(), c.entries);
    EXPECT_EQ(parsed.profile->Coins, c.coins == INT_MAX ? INT_MAX : c.coins + 7);
  }
}

// A second damaged text does not push out the first: each is kept under a key of its own.
TEST(BadStore, EveryDamagedTextIsKeptNotOnlyTheLast) {
  TempFolder dir;
  const std::string first = Sealed(ProfileJson(999, ""), "otherkeyotherkey");
  const std::string second = Sealed("{\"Coins\":");
  EditStore(dir.Path(), [&](engine::KeyValueStore& s) { s.SetString(kProfile, first); });
  PlayAWhile(dir.Path(), {});
  EditStore(dir.Path(), [&](engine::KeyValueStore& s) { s.SetString(kProfile, second); });
  PlayAWhile(dir.Path(), {});
  PlayAWhile(dir.Path(), {});  // a sound start keeps both and adds nothing
  std::string why;
  auto after = engine::SqliteStore::Open(StoreFile(dir.Path()).string(), &why);
  ASSERT_TRUE(after) << why;
  EXPECT_EQ(after->GetString(kAside), first);
  EXPECT_EQ(after->GetString(std::string(kAside) + ".2"), second);
  EXPECT_FALSE(after->HasKey(std::string(kAside) + ".3"));
}

// A profile saved under another type of value is no profile: kept aside as text, replaced.
TEST(BadStore, AProfileOfAnotherTypeIsKeptAsText) {
  TempFolder dir;
  EditStore(dir.Path(), [&](engine::KeyValueStore& s) { s.SetInt(kProfile, 4242); });
  engine::ScopedLogCapture log;
  PlayAWhile(dir.Path(), [](toyswap::PriceManager& pm) { EXPECT_EQ(pm.GetCoins(), 200); });
  const auto lines = GameLines(log);
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  EXPECT_NE(lines[0].find(kAside), std::string::npos) << lines[0];
  std::string why;
  auto after = engine::SqliteStore::Open(StoreFile(dir.Path()).string(), &why);
  ASSERT_TRUE(after) << why;
  EXPECT_EQ(after->TypeOf(kAside), engine::KeyValueStore::Type::Int);
  EXPECT_EQ(after->GetInt(kAside), 4242);
}

// The store file itself is damaged: it is moved aside whole, byte for byte, and the game
// starts on a new store.
TEST(BadStore, DamagedStoreFilesAreMovedAsideWhole) {
  const struct {
    const char* name;
    std::function<void(const fs::path& file)> damage;
  } cases[] = {
      {"a file that is not a database",
       [](const fs::path& f) { WriteFile(f, "my toys: 3 pop-its, 2 spinners\n"); }},
      {"a store cut short in the middle of a page",
       [](const fs::path& f) {
         const auto size = fs::file_size(f);
         ASSERT_GT(size, 2u * 4096u);
         fs::resize_file(f, size - 4096 - 1000);
       }},
      {"a store with a page overwritten",
       [](const fs::path& f) {
         std::string bytes = ReadFile(f);
         ASSERT_GT(bytes.size(), 2u * 4096u);
         for (std::size_t i = 4096 + 8; i < 4096 + 1500; ++i)
           bytes[i] = static_cast<char>(i * 31);
         WriteFile(f, bytes);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    // A store that grew over a few pages, as one that has played a while does.
    EditStore(dir.Path(), [](engine::KeyValueStore& s) {
      s.SetString(kProfile, Sealed(ProfileJson(777, R"({"ID":"Popit0","OwnedAmount":9})")));
      s.SetInt("userAgreedGDPR", 1);
      for (int i = 0; i < 40; ++i)
        s.SetString("note" + std::to_string(i), std::string(300, static_cast<char>('a' + i % 26)));
    });
    c.damage(StoreFile(dir.Path()));
    const std::string original = ReadFile(StoreFile(dir.Path()));
    {
      engine::ScopedLogCapture log;
      PlayAWhile(dir.Path(), [](toyswap::PriceManager& pm) { EXPECT_EQ(pm.GetCoins(), 200); });
      const auto lines = GameLines(log);
      ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
      EXPECT_NE(lines[0].find(StoreFile(dir.Path()).string()), std::string::npos) << lines[0];
      EXPECT_NE(lines[0].find(".corrupt-"), std::string::npos) << lines[0];
      EXPECT_EQ(lines[0].find('\n'), std::string::npos) << "one line, not a report";
    }
    const auto copies = FilesNamed(dir.Path(), ".corrupt-");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(ReadFile(copies[0]) == original) << "the moved copy differs from the file";
    std::string why;
    auto after = engine::SqliteStore::Open(StoreFile(dir.Path()).string(), &why);
    ASSERT_TRUE(after) << why;
    EXPECT_TRUE(after->HasKey(kProfile));
    EXPECT_EQ(FilesNamed(dir.Path(), ".corrupt-").size(), 1u);
  }
}

// One damaged byte in the profile row's type ("string" become "strinf") passes every check
// of the file: the row is kept in the file under a key of its own before the new profile
// is saved, and the start says so in one line.
TEST(BadStore, AProfileRowOfADamagedTypeIsKeptBeforeANewProfileIsSaved) {
  TempFolder dir;
  const std::string stored = Sealed(ProfileJson(777, R"({"ID":"Popit0","OwnedAmount":9})"));
  EditStore(dir.Path(), [&](engine::KeyValueStore& s) {
    s.SetString(kProfile, stored);
    s.SetInt("userAgreedGDPR", 1);
  });
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(StoreFile(dir.Path()).c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "UPDATE kv SET type = 'strinf' WHERE key = 'PlayerProfile'", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  {
    engine::ScopedLogCapture log;
    PlayAWhile(dir.Path(), [](toyswap::PriceManager& pm) { EXPECT_EQ(pm.GetCoins(), 200); });
    const auto lines = GameLines(log);
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("\"PlayerProfile.damaged\""), std::string::npos) << lines[0];
  }
  ASSERT_EQ(sqlite3_open(StoreFile(dir.Path()).c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT type, value FROM kv WHERE key = 'PlayerProfile.damaged'",
                               -1, &stmt, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "strinf");
  EXPECT_TRUE(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)) == stored)
      << "kept as found";
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

// The data folder also keeps pictures the last run drew, to draw the next start faster. A
// damaged one is no picture of the player's: it is passed over in silence and drawn anew.
TEST(BadStore, DamagedPicturesKeptBetweenRunsAreDrawnAgain) {
  TempFolder dir;
  const auto start = [&] {
    BootSetup setup = OnFolder(dir.Path());
    setup.render = true;
    toyswap::BootResult booted = Boot(setup);
    EXPECT_TRUE(booted.scene) << booted.error;
    if (booted.scene) Play(*booted.scene, "frames 2\nshot " + (dir / "shot.png").string() + "\n");
    return ReadFile(dir / "shot.png");
  };
  const std::string first = start();
  const fs::path rasters = dir / "cache" / "rasters";
  std::vector<fs::path> kept;
  for (const auto& entry : fs::directory_iterator(rasters))
    kept.push_back(entry.path());
  if (kept.empty()) GTEST_SKIP() << "this run kept no picture to damage";
  // Every way a kept file can be wrong: cut short, another size in its header, noise,
  // empty, something after the pixels, not a file at all.
  for (std::size_t i = 0; i < kept.size(); ++i) {
    std::string bytes = ReadFile(kept[i]);
    switch (i % 5) {
      case 0:
        bytes.resize(bytes.size() / 2);
        break;
      case 1:
        bytes[8] = '\xff';  // the height: far past anything drawn
        bytes[9] = '\x7f';
        break;
      case 2:
        for (std::size_t b = 24; b < bytes.size(); b += 7)
          bytes[b] = static_cast<char>(b);
        break;
      case 3:
        bytes.clear();
        break;
      default:
        bytes += "more";
        break;
    }
    WriteFile(kept[i], bytes);
  }
  // And one that is a pipe: a plain open of it would wait for ever, and the start with it.
  fs::remove(kept[0]);
  ASSERT_EQ(::mkfifo(kept[0].c_str(), 0600), 0);
  engine::ScopedLogCapture log;
  const std::string second = start();
  EXPECT_TRUE(GameLines(log).empty()) << ::testing::PrintToString(GameLines(log));
  EXPECT_TRUE(second == first) << "the start with damaged pictures drew another screen";
}

}  // namespace
}  // namespace reliability

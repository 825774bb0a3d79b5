// A data folder the game may not write to. At the start the program refuses to play (a
// run whose coins could not be kept would lose them at its end); during play, saves that
// fail are kept and written once the folder takes them again. The program runs as a
// child, as another user when the tests run as the superuser (whom permissions do not
// bind).
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "Program.h"
#include "Rig.h"
#include "game/economy/Profile.h"
#include "game/economy/QuorvaneAES.h"
#include "platform/system/DataDir.h"

namespace reliability {
namespace {

constexpr const char* kKey = "mockquiltbarnfog";

// A headless run on `dir` that plays what it is sent, seed 21's table.
std::vector<std::string> ScriptedOn(const fs::path& dir) {
  return {"--headless", "--screen", "90x160",   "--data-dir", dir.string(),
          "--seed",     "21",       "--script", "-"};
}

// Accepts the consent and waits until the menu's first save is there.
void PastTheConsent(GameProcess& game) {
  for (const char* line : {"tap AcceptButton", "wait 0.7", "dump"})
    game.Send(line);
  ASSERT_TRUE(game.ReadLine()) << game.Errors();
}

// Buys a toy from the trade shelf and goes home; the dump taken on the shelf.
nlohmann::json Buy(GameProcess& game, const char* tab, const char* toy) {
  for (const std::string& line :
       {std::string("tap TradeModeButton"), std::string("wait 1"), std::string("tap ") + tab,
        std::string("wait 1.5"), std::string("tap ScorllerContent/") + toy, std::string("wait 0.5"),
        std::string("dump"), std::string("tap HomeBtn"), std::string("wait 1")})
    game.Send(line);
  const auto line = game.ReadLine();
  EXPECT_TRUE(line) << game.Errors();
  return line ? nlohmann::json::parse(*line) : nlohmann::json::object();
}

// Hands the folder and its files to the user the child runs as.
void GiveToChild(const fs::path& dir) {
  if (geteuid() != 0) return;
  ASSERT_EQ(chown(dir.c_str(), 65534, 65534), 0);
  for (const auto& entry : fs::directory_iterator(dir))
    ASSERT_EQ(chown(entry.path().c_str(), 65534, 65534), 0);
}

int Coins(const fs::path& dataDir) {
  std::string why;
  auto s = engine::SqliteStore::Open(StoreFile(dataDir).string(), &why);
  EXPECT_TRUE(s) << why;
  if (!s) return -1;
  const auto plain = toyswap::QuorvaneAES::TryAesDecrypt(s->GetString("PlayerProfile"), kKey);
  if (!plain) return -1;
  const auto parsed = toyswap::ProfileFromJson(toyswap::StripControlCharacters(*plain));
  return parsed.profile ? parsed.profile->Coins : -1;
}

// The coins the store holds, read as another program would without writing anything (the
// folder may be read-only): the file and its log as they are at this moment.
int CoinsAsTheFileHoldsThem(const fs::path& dataDir) {
  sqlite3* db = nullptr;
  int coins = -1;
  if (sqlite3_open_v2(StoreFile(dataDir).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
      SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'PlayerProfile'", -1, &stmt,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      const auto plain = toyswap::QuorvaneAES::TryAesDecrypt(
          reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), kKey);
      const auto parsed = plain ? toyswap::ProfileFromJson(toyswap::StripControlCharacters(*plain))
                                : toyswap::ProfileParse{};
      if (parsed.profile) coins = parsed.profile->Coins;
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return coins;
}

TEST(DataFolder, OneThatCannotBeWrittenStopsTheStartAndIsLeftAsItWas) {
  if (!CanDropToNobody()) GTEST_SKIP() << "the program cannot run as another user here";
  TempFolder tmp;
  const fs::path dir = tmp / "data";
  fs::create_directory(dir);
  EditStore(dir, [](engine::KeyValueStore& s) { s.SetString("PlayerProfile", "kept"); });
  const std::string before = ReadFile(StoreFile(dir));
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(tmp.Path(), fs::perms::all);
  GameProcess game;
  std::string why;
  ASSERT_TRUE(game.Start({{"--headless", "--data-dir", dir.string(), "--script", "-"}, true}, &why))
      << why;
  game.Send("dump");
  const int status = game.Wait();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 2);
  const auto lines = Lines(game.Errors());
  ASSERT_EQ(lines.size(), 1u) << game.Errors();
  EXPECT_NE(lines[0].find(dir.string()), std::string::npos) << lines[0];
  EXPECT_TRUE(ReadFile(StoreFile(dir)) == before);
  EXPECT_EQ(FilesNamed(dir, "store").size(), 1u);
}

// A purchase made while the folder takes no writes is not lost: the next save carries it,
// and so does the end of the run when no save came after.
TEST(DataFolder, SavesThatFailWhileItIsReadOnlyAreWrittenOnceItIsBack) {
  if (!CanDropToNobody()) GTEST_SKIP() << "the program cannot run as another user here";
  TempFolder tmp;
  fs::permissions(tmp.Path(), fs::perms::all);
  const fs::path dir = tmp / "data";
  fs::create_directory(dir);
  EditStore(dir, [](engine::KeyValueStore& s) { s.SetInt("userAgreedGDPR", 1); });
  GiveToChild(dir);
  const fs::perms open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                         fs::perms::others_read | fs::perms::others_exec;
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec;
  GameProcess game;
  std::string why;
  ASSERT_TRUE(game.Start(
      {{"--headless", "--screen", "90x160", "--data-dir", dir.string(), "--script", "-"}, true},
      &why))
      << why;
  const auto dump = [&] {
    game.Send("dump");
    const auto line = game.ReadLine();
    EXPECT_TRUE(line) << game.Errors();
    return line ? nlohmann::json::parse(*line) : nlohmann::json::object();
  };
  const auto buy = [&](const char* tab, const char* toy) {
    game.Send("tap TradeModeButton");
    game.Send("wait 1");
    game.Send(std::string("tap ") + tab);
    game.Send("wait 1.5");
    game.Send(std::string("tap ScorllerContent/") + toy);
    game.Send("wait 0.5");
    const auto state = dump();
    game.Send("tap HomeBtn");
    game.Send("wait 1");
    // The game has played all of it (and tried its saves) before the folder changes again:
    // an answer that does not wait for the store.
    game.Send("inspect HomeBtn");
    EXPECT_TRUE(game.ReadLine()) << game.Errors();
    return state;
  };
  game.Send("frames 2");
  ASSERT_EQ(dump()["screen"], "menu") << game.Errors();
  EXPECT_EQ(Coins(dir), 200);

  fs::permissions(dir, readOnly);
  auto state = buy("PopTab", "Popit2");  // 100 coins
  EXPECT_EQ(state["coins"], 100);
  EXPECT_EQ(state["owned"]["Popit2"], 1);
  // Read while the folder is still read-only: once it is back, the writer's next try may
  // come at any moment.
  EXPECT_EQ(CoinsAsTheFileHoldsThem(dir), 200) << "the folder took a write while it was read-only";
  fs::permissions(dir, open);
  game.Send("tap MusicButton");  // any save: this one keeps the music switch
  dump();                        // waits for the writer
  EXPECT_EQ(Coins(dir), 100) << "the next save did not carry the purchase";

  fs::permissions(dir, readOnly);
  state = buy("SpinnerTab", "Spinners2");  // 100 coins
  EXPECT_EQ(state["coins"], 0);
  fs::permissions(dir, open);
  game.CloseInput();
  const int status = game.Wait();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << game.Errors();
  EXPECT_EQ(Coins(dir), 0) << "the end of the run dropped the purchase\n" << game.Errors();
  std::vector<std::string> storeLines;
  for (const std::string& line : Lines(game.Errors())) {
    if (line.find("store") != std::string::npos) storeLines.push_back(line);
  }
  // Per read-only spell: one line when saving starts failing, one when it works again.
  EXPECT_EQ(storeLines.size(), 4u) << game.Errors();
}

// A second copy of the game on a folder that one is playing on would write over its saves
// from a stale copy: it refuses with one line and touches nothing. Once the first has
// ended, the folder is free again.
TEST(DataFolder, ASecondCopyOnTheSameFolderRefusesWithOneLine) {
  TempFolder tmp;
  const fs::path dir = tmp / "data";
  GameProcess first;
  std::string why;
  ASSERT_TRUE(first.Start({{"--headless", "--data-dir", dir.string(), "--script", "-"}}, &why))
      << why;
  first.Send("dump");
  ASSERT_TRUE(first.ReadLine()) << first.Errors();
  const std::string before = ReadFile(StoreFile(dir));

  GameProcess second;
  ASSERT_TRUE(second.Start({{"--headless", "--data-dir", dir.string(), "--script", "-"}}, &why))
      << why;
  second.Send("dump");
  int status = second.Wait();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 2);
  const auto lines = Lines(second.Errors());
  ASSERT_EQ(lines.size(), 1u) << second.Errors();
  EXPECT_NE(lines[0].find(dir.string()), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("another copy"), std::string::npos) << lines[0];
  EXPECT_TRUE(ReadFile(StoreFile(dir)) == before);

  first.CloseInput();
  status = first.Wait();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << first.Errors();
  GameProcess third;
  ASSERT_TRUE(third.Start({{"--headless", "--data-dir", dir.string(), "--script", "-"}}, &why))
      << why;
  third.Send("dump");
  EXPECT_TRUE(third.ReadLine()) << third.Errors();
  status = third.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << third.Errors();
}

// Two first starts at once on a folder that does not exist yet: each one plays, or says in
// one line that the other is playing; never another error, and the store is one.
TEST(DataFolder, TwoFirstStartsAtOnceBothPlayOrOneRefusesClearly) {
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    TempFolder tmp;
    const fs::path dir = tmp / "data";
    GameProcess games[2];
    std::string why;
    for (GameProcess& g : games) {
      ASSERT_TRUE(g.Start({{"--headless", "--data-dir", dir.string(), "--script", "-"}}, &why))
          << why;
    }
    for (GameProcess& g : games)
      g.Send("dump");
    int played = 0;
    for (GameProcess& g : games) {
      const int status = g.Wait();
      ASSERT_TRUE(WIFEXITED(status)) << status;
      if (WEXITSTATUS(status) == 0) {
        ++played;
        continue;
      }
      EXPECT_EQ(WEXITSTATUS(status), 2);
      const auto lines = Lines(g.Errors());
      ASSERT_EQ(lines.size(), 1u) << g.Errors();
      EXPECT_NE(lines[0].find("another copy"), std::string::npos) << lines[0];
    }
    EXPECT_GE(played, 1);
    std::string error;
    EXPECT_TRUE(engine::SqliteStore::Open(StoreFile(dir).string(), &error)) << error;
    EXPECT_EQ(FilesNamed(dir, "store.sqlite3").size(), 1u);
  }
}

// Another program takes the store's write lock while the game plays (the sqlite3 tool
// inside BEGIN EXCLUSIVE, say) and holds it to the end: the game plays on without waiting
// for it, tells the player once that their progress cannot be saved, and at its end keeps
// what it could not write beside the store; the next start, the lock gone, has the trade
// the run won.
TEST(DataFolder, AStoreLockedByAnotherProgramTellsThePlayerAndLosesNothing) {
  TempFolder tmp;
  const fs::path dir = tmp / "data";
  const std::vector<std::string> args = ScriptedOn(dir);
  GameProcess game;
  std::string why;
  ASSERT_TRUE(game.Start({args}, &why)) << why;
  PastTheConsent(game);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(StoreFile(dir).c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  // The writer finds the lock on its own clock, not the script's, so when in the run the
  // notice shows depends on the machine's speed: the script looks at it after every step.
  std::istringstream script(
      "tap TradeModeButton\nwait 1.5\n"
      "drag ScorllerContent/Popit0 to TradeTable over 0.4\n"
      "drag ScorllerContent/Popit1 to TradeTable over 0.4\nwait 0.8\n"
      "tap UserAdd\nwait 2.2\ntap UserAccept\nwait 4.5\n"
      "tap WinPanel/LoseBtn/ClaimButton\nwait 1\n"
      "dump\n");
  for (std::string line; std::getline(script, line);) {
    game.Send(line);
    game.Send("inspect SaveNotice");
  }
  for (int i = 0; i < 8; ++i) {
    game.Send("wait 0.5");
    game.Send("inspect SaveNotice");
  }
  game.Send("wait 4");
  game.Send("inspect SaveNotice");
  game.CloseInput();
  std::vector<nlohmann::json> out;
  while (const auto line = game.ReadLine())
    out.push_back(nlohmann::json::parse(*line));
  const int status = game.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << game.Errors();
  ASSERT_FALSE(out.empty()) << game.Errors();
  int dumps = 0, shown = 0;
  for (const nlohmann::json& o : out) {
    if (o.contains("coins")) {
      ++dumps;
      EXPECT_EQ(o["coins"], 350);
    } else if (o.value("active", false)) {
      ++shown;
    }
  }
  EXPECT_EQ(dumps, 1) << game.Errors();
  EXPECT_GT(shown, 0) << "told while the saves fail";
  EXPECT_EQ(out.back().value("active", true), false) << "a small notice that goes by itself";
  EXPECT_TRUE(fs::exists(StoreFile(dir).string() + ".unsaved")) << game.Errors();
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  GameProcess next;
  ASSERT_TRUE(next.Start({args}, &why)) << why;
  next.Send("dump");
  const auto line = next.ReadLine();
  ASSERT_TRUE(line) << next.Errors();
  const auto state = nlohmann::json::parse(*line);
  EXPECT_EQ(state["coins"], 350);
  EXPECT_EQ(state["owned"]["Popit0"], 2);
  EXPECT_EQ(state["owned"]["Spinners0"], 4);
  next.CloseInput();
  EXPECT_EQ(next.Wait(), 0) << next.Errors();
  EXPECT_FALSE(fs::exists(StoreFile(dir).string() + ".unsaved"));
  EXPECT_EQ(Coins(dir), 350);
}

// Another program holds the store's write lock as the game starts: the game reads the
// store and plays (a purchase made then is kept beside the store at the exit), the room
// kept for saves stays, and the next start, the lock gone, has the purchase.
TEST(DataFolder, AStoreLockedAtTheStartIsReadAndPlayedOn) {
  TempFolder tmp;
  const fs::path dir = tmp / "data";
  const std::vector<std::string> args = ScriptedOn(dir);
  std::string why;
  {
    GameProcess first;
    ASSERT_TRUE(first.Start({args}, &why)) << why;
    PastTheConsent(first);
    first.CloseInput();
    ASSERT_EQ(first.Wait(), 0) << first.Errors();
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(StoreFile(dir).c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  GameProcess game;
  ASSERT_TRUE(game.Start({args}, &why)) << why;
  const nlohmann::json state = Buy(game, "PopTab", "Popit2");
  EXPECT_EQ(state["screen"], "trade") << game.Errors();
  EXPECT_EQ(state["coins"], 100);
  game.CloseInput();
  const int status = game.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << game.Errors();
  EXPECT_NE(game.Errors().find("locked by another program"), std::string::npos) << game.Errors();
  EXPECT_EQ(game.Errors().find("lost"), std::string::npos) << game.Errors();
  EXPECT_EQ(fs::file_size(dir / "saves.reserve"), engine::kRoomBytes) << "the disk has room";
  EXPECT_TRUE(fs::exists(StoreFile(dir).string() + ".unsaved")) << game.Errors();
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  GameProcess next;
  ASSERT_TRUE(next.Start({args}, &why)) << why;
  next.Send("dump");
  const auto line = next.ReadLine();
  ASSERT_TRUE(line) << next.Errors();
  EXPECT_EQ(nlohmann::json::parse(*line)["coins"], 100);
  EXPECT_EQ(nlohmann::json::parse(*line)["owned"]["Popit2"], 1);
  next.CloseInput();
  EXPECT_EQ(next.Wait(), 0) << next.Errors();
  EXPECT_FALSE(fs::exists(StoreFile(dir).string() + ".unsaved"));
}

// A small disk of its own (a memory file system), where the machine lets the tests make
// one; gone with the test.
class SmallDisk {
 public:
  explicit SmallDisk(const fs::path& at) : at_(at) {
    fs::create_directories(at_);
    mounted_ = mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=8m") == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(at_.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }
  // Takes every byte left with a file of its own; FreeUp gives them back.
  void Fill() {
    std::FILE* f = std::fopen((at_ / "filler").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const std::string block(4096, 'f');
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
    }
    std::fclose(f);
    ASSERT_EQ(fs::space(at_).available, 0u);
  }
  void FreeUp() { fs::remove(at_ / "filler"); }

 private:
  fs::path at_;
  bool mounted_ = false;
};

// The disk fills up while the game plays (another program took every byte): the save that
// finds it full gets back the room the game keeps for saves, and nothing is lost.
TEST(DataFolder, ADiskThatFillsUpDuringPlayLosesNothing) {
  TempFolder tmp;
  SmallDisk disk(tmp / "disk");
  if (!disk.Mounted()) GTEST_SKIP() << "no small disk can be made here";
  const fs::path dir = tmp / "disk" / "data";
  const fs::path room = dir / "saves.reserve";
  const std::vector<std::string> args = ScriptedOn(dir);
  GameProcess game;
  std::string why;
  ASSERT_TRUE(game.Start({args}, &why)) << why;
  PastTheConsent(game);
  ASSERT_EQ(fs::file_size(room), engine::kRoomBytes);
  disk.Fill();
  std::istringstream script(
      "tap TradeModeButton\nwait 1.5\n"
      "drag ScorllerContent/Popit0 to TradeTable over 0.4\n"
      "drag ScorllerContent/Popit1 to TradeTable over 0.4\nwait 0.8\n"
      "tap UserAdd\nwait 2.2\ntap UserAccept\nwait 4.5\n"
      "tap WinPanel/LoseBtn/ClaimButton\nwait 1\ndump\n");
  for (std::string line; std::getline(script, line);)
    game.Send(line);
  game.CloseInput();
  const auto shown = game.ReadLine();
  ASSERT_TRUE(shown) << game.Errors();
  EXPECT_EQ(nlohmann::json::parse(*shown)["coins"], 350);
  const int status = game.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << game.Errors();
  EXPECT_NE(game.Errors().find("the disk is full"), std::string::npos) << game.Errors();
  EXPECT_EQ(game.Errors().find("lost"), std::string::npos) << game.Errors();
  EXPECT_FALSE(fs::exists(room));

  disk.FreeUp();
  EXPECT_EQ(Coins(dir), 350);
  GameProcess next;
  ASSERT_TRUE(next.Start({args}, &why)) << why;
  next.Send("dump");
  const auto line = next.ReadLine();
  ASSERT_TRUE(line) << next.Errors();
  EXPECT_EQ(nlohmann::json::parse(*line)["owned"]["Spinners0"], 4);
  next.CloseInput();
  EXPECT_EQ(next.Wait(), 0) << next.Errors();
  EXPECT_EQ(fs::file_size(room), engine::kRoomBytes) << "the room is kept again";

  // The disk fills up between two runs: the next start plays on the room kept for it.
  disk.Fill();
  GameProcess onFull;
  ASSERT_TRUE(onFull.Start({args}, &why)) << why;
  for (const char* line :
       {"tap TradeModeButton", "wait 1.5", "drag ScorllerContent/Popit0 to TradeTable over 0.4",
        "wait 0.5", "dump"})
    onFull.Send(line);
  const auto dropped = onFull.ReadLine();
  ASSERT_TRUE(dropped) << onFull.Errors();
  EXPECT_EQ(nlohmann::json::parse(*dropped)["owned"]["Popit0"], 1);
  onFull.CloseInput();
  EXPECT_EQ(onFull.Wait(), 0) << onFull.Errors();
  EXPECT_EQ(onFull.Errors().find("lost"), std::string::npos) << onFull.Errors();
  EXPECT_NE(onFull.Errors().find("the room kept for saves is given back"), std::string::npos)
      << onFull.Errors();
  disk.FreeUp();
  GameProcess last;
  ASSERT_TRUE(last.Start({args}, &why)) << why;
  last.Send("dump");
  const auto settled = last.ReadLine();
  ASSERT_TRUE(settled) << last.Errors();
  EXPECT_EQ(nlohmann::json::parse(*settled)["owned"]["Popit0"], 2) << "the table's toy is back";
  last.CloseInput();
  EXPECT_EQ(last.Wait(), 0) << last.Errors();
}

// The disk fills up twice in one run: the room given back the first time is kept again
// once the disk has room, so the second time finds it too, and the run's last purchase
// reaches the store.
TEST(DataFolder, ADiskThatFillsUpTwiceInARunLosesNothing) {
  TempFolder tmp;
  SmallDisk disk(tmp / "disk");
  if (!disk.Mounted()) GTEST_SKIP() << "no small disk can be made here";
  const fs::path dir = tmp / "disk" / "data";
  const fs::path room = dir / "saves.reserve";
  const std::vector<std::string> args = ScriptedOn(dir);
  GameProcess game;
  std::string why;
  ASSERT_TRUE(game.Start({args}, &why)) << why;
  PastTheConsent(game);
  disk.Fill();
  EXPECT_EQ(Buy(game, "PopTab", "Popit2")["coins"], 100);
  EXPECT_FALSE(fs::exists(room));
  disk.FreeUp();
  game.Send("tap MusicButton");  // a save with room to spare
  game.Send("dump");
  ASSERT_TRUE(game.ReadLine()) << game.Errors();
  EXPECT_EQ(fs::file_size(room), engine::kRoomBytes) << "the room is kept again";
  disk.Fill();
  EXPECT_EQ(Buy(game, "SpinnerTab", "Spinners2")["coins"], 0);
  game.CloseInput();
  const int status = game.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << game.Errors();
  EXPECT_EQ(game.Errors().find("lost"), std::string::npos) << game.Errors();
  disk.FreeUp();
  EXPECT_EQ(Coins(dir), 0);
}

}  // namespace
}  // namespace reliability

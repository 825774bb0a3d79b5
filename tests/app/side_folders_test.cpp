// The files that are not the player's data live where the desktop keeps such files, out of
// the data folder's backups: the logs in the state folder, the pictures in the cache folder.
// What an earlier version kept in the data folder moves out once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "app/DataFolderStore.h"
#include "reliability/Rig.h"

namespace {

namespace fs = std::filesystem;
using reliability::Boot;
using reliability::BootSetup;
using reliability::TempFolder;

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

struct Home {
  TempFolder dir;
  std::map<std::string, std::string> vars{{"HOME", dir.Path().string()}};
  std::function<const char*(const char*)> Environment() const {
    return [this](const char* name) -> const char* {
      const auto it = vars.find(name);
      return it == vars.end() ? nullptr : it->second.c_str();
    };
  }
};

TEST(SideFolders, TheDefaultDataFolderKeepsOnlyThePlayersData) {
  Home home;
  const fs::path data = home.dir.Path() / ".local/share/toyswap";
  const fs::path state = home.dir.Path() / ".local/state/toyswap";
  // An earlier version's files, and a log the state folder already has.
  Write(data / "crash.log", "old crash\n");
  Write(data / "analytics.jsonl", "old events\n");
  Write(data / "cache/rasters/picture.raster", "pixels");
  Write(state / "crash.log", "newer crash\n");

  BootSetup setup;
  setup.environment = home.Environment();
  toyswap::BootResult booted = Boot(setup);
  ASSERT_TRUE(booted.scene) << booted.error;
  EXPECT_EQ(booted.dataDir, data);
  EXPECT_TRUE(fs::is_regular_file(data / "store.sqlite3"));
  // Moved once, never over a newer log; the old pictures are only a cache and go.
  EXPECT_EQ(Read(state / "analytics.jsonl").rfind("old events\n", 0), 0u);
  EXPECT_FALSE(fs::exists(data / "analytics.jsonl"));
  EXPECT_EQ(Read(state / "crash.log"), "newer crash\n");
  EXPECT_EQ(Read(data / "crash.log"), "old crash\n");
  EXPECT_FALSE(fs::exists(data / "cache"));

  const toyswap::SideFolders side =
      toyswap::ResolveSideFolders(data, /*dataDirGiven=*/false, home.Environment());
  EXPECT_EQ(side.logs, state);
  EXPECT_EQ(side.rasters, home.dir.Path() / ".cache/toyswap/rasters");
}

TEST(SideFolders, XdgFoldersAndAGivenDataFolder) {
  Home home;
  home.vars["XDG_STATE_HOME"] = (home.dir.Path() / "st").string();
  home.vars["XDG_CACHE_HOME"] = (home.dir.Path() / "ca").string();
  const fs::path data = home.dir.Path() / "data";
  const toyswap::SideFolders xdg = toyswap::ResolveSideFolders(data, false, home.Environment());
  EXPECT_EQ(xdg.logs, home.dir.Path() / "st/toyswap");
  EXPECT_EQ(xdg.rasters, home.dir.Path() / "ca/toyswap/rasters");
  // --data-dir is another player, or a test: everything stays inside it.
  const toyswap::SideFolders given = toyswap::ResolveSideFolders(data, true, home.Environment());
  EXPECT_EQ(given.logs, data);
  EXPECT_EQ(given.rasters, data / "cache/rasters");
}

}  // namespace

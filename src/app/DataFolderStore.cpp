#include "app/DataFolderStore.h"

#include <cstdlib>
#include <system_error>

#include "game/Version.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/store/BackgroundStore.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/SqliteStore.h"
#include "platform/system/DataDir.h"

namespace toyswap {
namespace {

DataFolderStore Fail(std::string why) {
  DataFolderStore r;
  r.error = std::move(why);
  return r;
}

// An absolute folder from an XDG variable, or the default under HOME, or nothing.
std::filesystem::path XdgFolder(const std::function<const char*(const char*)>& environment,
                                const char* variable, const char* underHome) {
  const auto read = [&](const char* name) -> std::filesystem::path {
    const char* v = environment ? environment(name) : std::getenv(name);
    return v ? std::filesystem::path(v) : std::filesystem::path();
  };
  const std::filesystem::path xdg = read(variable);
  if (xdg.is_absolute()) return (xdg / kGameName).lexically_normal();
  const std::filesystem::path home = read("HOME");
  if (home.is_absolute()) return (home / underHome / kGameName).lexically_normal();
  return {};
}

// What an earlier version kept in the data folder moves out once: the logs to the state
// folder (never over a log already there) and the raster cache, which is only a cache, is
// dropped (the next starts make it again in the cache folder).
void MoveOutOfTheDataFolder(const std::filesystem::path& dataDir, const SideFolders& side) {
  std::error_code ec;
  if (side.logs != dataDir) {
    for (const char* name : {"crash.log", "analytics.jsonl"}) {
      const std::filesystem::path old = dataDir / name;
      if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(old, ec))) continue;
      if (std::filesystem::exists(std::filesystem::symlink_status(side.logs / name, ec))) continue;
      std::filesystem::rename(old, side.logs / name, ec);
      if (ec) {
        engine::Log::Warning("data folder: cannot move " + old.string() + " to " +
                             side.logs.string() + " (" + ec.message() + "); it stays");
      }
    }
  }
  const std::filesystem::path oldRasters = RasterCacheFolder(dataDir);
  if (side.rasters != oldRasters &&
      std::filesystem::is_directory(std::filesystem::symlink_status(oldRasters, ec))) {
    engine::Renderer::DropRasterCache(oldRasters.string());
    std::filesystem::remove(oldRasters, ec);
    std::filesystem::remove(oldRasters.parent_path(), ec);  // only when nothing else is in it
  }
}

}  // namespace

SideFolders ResolveSideFolders(const std::filesystem::path& dataDir, bool dataDirGiven,
                               const std::function<const char*(const char*)>& environment) {
  SideFolders side{dataDir, RasterCacheFolder(dataDir)};
  if (dataDirGiven) return side;
  const std::filesystem::path state = XdgFolder(environment, "XDG_STATE_HOME", ".local/state");
  if (!state.empty() && !engine::EnsureWritableDir(state)) side.logs = state;
  const std::filesystem::path cache = XdgFolder(environment, "XDG_CACHE_HOME", ".cache");
  if (!cache.empty()) side.rasters = cache / "rasters";
  return side;
}

DataFolderStore OpenDataFolderStore(const std::optional<std::string>& dataDir,
                                    const std::function<const char*(const char*)>& environment) {
  const std::filesystem::path dir = engine::ResolveDataDir(kGameName, dataDir, environment);
  if (dir.empty()) return Fail("no data folder: set HOME or XDG_DATA_HOME, or pass --data-dir");
  if (auto err = engine::EnsureWritableDir(dir)) return Fail(err->Message());
  DataFolderStore result;
  std::string why;
  // Two copies on one folder would undo each other's saves: the second one stops here,
  // before it reads anything (also when both are first starts on an empty folder).
  result.lock = engine::FolderLock::Take(kGameName, dir, &why);
  if (!result.lock) return Fail(why);
  const std::string file = (dir / "store.sqlite3").string();
  bool diskFull = false;
  auto sqlite = engine::SqliteStore::Open(file, &why, &diskFull);
  // A disk that filled up since the last run: the room kept for saves lets the store
  // open and play on (and is made again once the disk has room). Nothing else takes it.
  const bool roomGiven = !sqlite && diskFull && engine::GiveBackRoomForSaves(dir);
  if (roomGiven) {
    engine::Log::Warning("store: " + why + "; the room kept for saves is given back to it");
    sqlite = engine::SqliteStore::Open(file, &why);
  }
  if (!sqlite) return Fail(why);
  // Written on a thread of its own: no frame waits on the disk or a lock. A save that
  // finds the disk full gets the room the kept rasters take and the room kept for it.
  if (!roomGiven) engine::KeepRoomForSaves(dir);
  result.side = ResolveSideFolders(dir, dataDir.has_value(), environment);
  MoveOutOfTheDataFolder(dir, result.side);
  auto background = std::make_unique<engine::BackgroundStore>(std::move(sqlite));
  background->WhenDiskFull([dir, rasters = result.side.rasters.string()] {
    engine::Log::Warning("store: the disk is full; the pictures kept in " + rasters +
                         " and the room kept for saves are given back to the player's data");
    engine::Renderer::DropRasterCache(rasters);
    engine::GiveBackRoomForSaves(dir);
  });
  // Kept again once saves go through with room to spare, for the next time the disk fills.
  background->WhenWritingAgain([dir] { return engine::KeepRoomForSavesIfSpare(dir); });
  result.attach = [writer = background.get()](engine::Scene& scene) {
    // All the saves of a frame reach the disk as one batch, handed over once the frame
    // has run: a kill finds a won trade whole (coins, toys, the trade's end) or not at all.
    writer->BatchByFrame([&scene] { return scene.InStep(); });
    scene.AtStepEnd([writer] { writer->HandOverFrame(); });
  };
  result.store = std::move(background);
  result.dataDir = dir;
  return result;
}

}  // namespace toyswap

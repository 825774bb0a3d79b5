#include "app/DataFolderStore.h"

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

}  // namespace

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
  auto background = std::make_unique<engine::BackgroundStore>(std::move(sqlite));
  background->WhenDiskFull([dir, rasters = RasterCacheFolder(dir).string()] {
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

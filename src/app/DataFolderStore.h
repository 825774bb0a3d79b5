#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class FolderLock;
class KeyValueStore;
class Scene;
}  // namespace engine

namespace toyswap {

// Where the raster cache lived inside a data folder (and still lives in one given with
// --data-dir).
inline std::filesystem::path RasterCacheFolder(const std::filesystem::path& dataDir) {
  return dataDir / "cache" / "rasters";
}

// The game's files that are not the player's data, kept out of the data folder (and so out
// of its backups) where the desktop's conventions put them. With the default data folder:
// the logs (crash.log, analytics.jsonl) in $XDG_STATE_HOME/toyswap (~/.local/state/toyswap)
// and the raster cache in $XDG_CACHE_HOME/toyswap/rasters (~/.cache/toyswap/rasters). A data
// folder given with --data-dir (another player, a test) keeps both inside itself, as it
// always did.
struct SideFolders {
  std::filesystem::path logs;     // the data folder itself when no state folder can be made
  std::filesystem::path rasters;  // made by the raster cache as it writes
};
SideFolders ResolveSideFolders(const std::filesystem::path& dataDir, bool dataDirGiven,
                               const std::function<const char*(const char*)>& environment);

// The player's store when nobody hands one over: on the desktop, the SQLite file in the
// data folder (locked against a second copy, written on a thread of its own); the page
// has no data folder and always hands its storage over, so there this only fails.
struct DataFolderStore {
  std::unique_ptr<engine::KeyValueStore> store;  // null on failure
  // Ties the store's writer to the scene's frames once the scene holds the store (each
  // frame's saves one batch); empty where there is nothing to tie.
  std::function<void(engine::Scene&)> attach;
  std::unique_ptr<engine::FolderLock> lock;  // held for as long as the store is used
  std::filesystem::path dataDir;
  SideFolders side;
  std::string error;  // one line, when there is no store
};

DataFolderStore OpenDataFolderStore(const std::optional<std::string>& dataDir,
                                    const std::function<const char*(const char*)>& environment);

}  // namespace toyswap

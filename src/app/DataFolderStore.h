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

// Where the raster cache lives inside a data folder.
inline std::filesystem::path RasterCacheFolder(const std::filesystem::path& dataDir) {
  return dataDir / "cache" / "rasters";
}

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
  std::string error;  // one line, when there is no store
};

DataFolderStore OpenDataFolderStore(const std::optional<std::string>& dataDir,
                                    const std::function<const char*(const char*)>& environment);

}  // namespace toyswap

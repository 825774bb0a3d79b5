#pragma once

// Private to src/platform/render: rasters kept on disk between runs, so that a start does
// not rasterise again the large pictures the last run made (a full-screen backdrop takes
// tens of milliseconds to rasterise and a few to read back).

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace engine::internal {

// One folder of raster files, named by a hash of the picture's SVG text and the raster's
// width, so a changed picture never finds an old raster. A file holds a header (its
// width, height and a checksum of its pixels) and the 32-bit pixels; a file that is short,
// of another size or fails its checksum is ignored and written again. The folder is kept
// under a byte limit: when a new raster would pass it, the folder is emptied first. The
// cache never takes the room the player's store needs: a raster is kept only while the
// disk keeps `kFreeMargin` free beside it, and below that margin the cache gives back the
// files it holds.
// The folder is the owner's alone (made or tightened to 0700). Only a regular file of the
// expected size is read, opened without following a link or waiting on a pipe; a new
// file is written to a temporary name created exclusively (never through a link left
// there), mode 0600, and renamed into place. Failures are silent (a cache that cannot read
// or write costs only the rasterising). Load and Store may be called from several threads
// at once (the renderer's helpers make rasters beside the game's thread).
class RasterCache {
 public:
  static constexpr std::uint64_t kDefaultByteLimit = 96ull << 20;
  static constexpr std::uint64_t kFreeMargin = 32ull << 20;
  // The bytes free for this process on the disk that holds a folder (the system's figure
  // unless a test gives its own); 0 when it cannot be told.
  using FreeSpace = std::function<std::uint64_t(const std::string& folder)>;

  explicit RasterCache(std::string folder, std::uint64_t byteLimit = kDefaultByteLimit,
                       FreeSpace freeSpace = {});

  // A surface (32-bit RGBA, the rasteriser's own format) with the raster of `svg` made
  // `width` pixels wide by an earlier run, or null. The caller frees it.
  SDL_Surface* Load(std::string_view svg, int width);
  // Whether a file for that raster is there (Load may still find it unusable).
  bool Has(std::string_view svg, int width) const;
  // Keeps a raster that `svg` gave at `width`.
  void Store(std::string_view svg, int width, const SDL_Surface& surface);

  // Removes every raster file in `folder` (what a cache there keeps, and files it was
  // writing). Safe from any thread and while a cache on the folder is in use: that one
  // only finds fewer files.
  static void DropFiles(const std::string& folder);

 private:
  std::string PathFor(std::string_view svg, int width) const;
  void Empty();

  std::string folder_;
  std::uint64_t byteLimit_;
  FreeSpace freeSpace_;
  std::mutex storing_;       // one Store at a time: the byte count and the emptying
  std::uint64_t bytes_ = 0;  // held in the folder, counted when it was opened and since
  bool usable_ = false;
};

}  // namespace engine::internal

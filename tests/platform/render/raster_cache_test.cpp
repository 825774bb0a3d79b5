// The rasters kept between runs: what one run keeps, the next reads back exactly; a file
// that was damaged is never shown; the folder stays under its limit.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render/internal/RasterCache.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using engine::internal::RasterCache;

class RasterCacheTest : public ::testing::Test {
 protected:
  // A raster with a pattern that no two pixels share.
  static SDL_Surface* Raster(int w, int h, Uint8 seed = 0) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
      auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
      for (int x = 0; x < w * 4; ++x)
        row[x] = static_cast<Uint8>(x * 7 + y * 13 + seed);
    }
    return s;
  }
  static bool SamePixels(const SDL_Surface& a, const SDL_Surface& b) {
    if (a.w != b.w || a.h != b.h) return false;
    for (int y = 0; y < a.h; ++y) {
      if (std::memcmp(static_cast<const Uint8*>(a.pixels) + y * a.pitch,
                      static_cast<const Uint8*>(b.pixels) + y * b.pitch,
                      static_cast<std::size_t>(a.w) * 4) != 0)
        return false;
    }
    return true;
  }
  std::vector<fs::path> Files() const {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder_))
      files.push_back(e.path());
    return files;
  }

  test_support::ScratchDir scratch_{"raster-cache"};
  const std::string folder_ = scratch_.Path().string();
};

TEST_F(RasterCacheTest, ANextRunReadsBackExactlyWhatWasKept) {
  SDL_Surface* made = Raster(40, 30);
  RasterCache(folder_).Store("<svg a/>", 40, *made);

  RasterCache next(folder_);
  SDL_Surface* read = next.Load("<svg a/>", 40);
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(SamePixels(*made, *read));
  SDL_FreeSurface(read);
  EXPECT_EQ(next.Load("<svg a/>", 41), nullptr) << "another width";
  EXPECT_EQ(next.Load("<svg b/>", 40), nullptr) << "another picture";
  SDL_FreeSurface(made);
}

TEST_F(RasterCacheTest, ADamagedFileIsNeverShown) {
  SDL_Surface* made = Raster(16, 8);
  struct Damage {
    const char* what;
    void (*apply)(const fs::path&);
  };
  const Damage damages[] = {
      {"a pixel changed",
       [](const fs::path& p) {
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(100);
         f.put('\x5a');
       }},
      {"cut short", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) - 4); }},
      {"grown",
       [](const fs::path& p) { std::ofstream(p, std::ios::app | std::ios::binary) << "x"; }},
      {"the header's height changed",
       [](const fs::path& p) {
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(8);
         f.put('\x09');
       }},
      {"emptied", [](const fs::path& p) { fs::resize_file(p, 0); }},
      // Not files this cache wrote: a pipe would block a plain open for ever, a link
      // would read whatever it points at (here a sound copy, still not to be trusted).
      {"a pipe in its place",
       [](const fs::path& p) {
         fs::remove(p);
         ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
       }},
      {"a link in its place",
       [](const fs::path& p) {
         const fs::path copy = p.parent_path().parent_path() / "elsewhere.raster";
         fs::copy_file(p, copy, fs::copy_options::overwrite_existing);
         fs::remove(p);
         fs::create_symlink(copy, p);
       }},
      {"a folder in its place",
       [](const fs::path& p) {
         fs::remove(p);
         fs::create_directory(p);
       }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    RasterCache cache(folder_);
    cache.Store("<svg/>", 16, *made);
    const std::vector<fs::path> files = Files();
    ASSERT_EQ(files.size(), 1u);
    d.apply(files[0]);
    EXPECT_EQ(RasterCache(folder_).Load("<svg/>", 16), nullptr);
    if (fs::is_directory(files[0])) fs::remove(files[0]);
    // Kept again, it reads back.
    RasterCache(folder_).Store("<svg/>", 16, *made);
    SDL_Surface* read = RasterCache(folder_).Load("<svg/>", 16);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(SamePixels(*made, *read));
    SDL_FreeSurface(read);
  }
  SDL_FreeSurface(made);
}

// What is written goes only into files the cache creates itself: a link planted at the
// temporary name is replaced, never written through, and the folder and files are the
// owner's alone.
TEST_F(RasterCacheTest, WritesNeverFollowALinkAndKeepFilesPrivate) {
  const fs::path folder = fs::path(folder_) / "rasters";
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  SDL_Surface* made = Raster(16, 8);
  RasterCache(folder.string()).Store("<svg first/>", 16, *made);
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
  ASSERT_EQ(fs::directory_iterator(folder)->path().extension(), ".raster");
  const fs::path kept = fs::directory_iterator(folder)->path();
  EXPECT_EQ(fs::status(kept).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  fs::remove(kept);

  // The name the next write of this picture uses for its temporary file.
  const fs::path victim = fs::path(folder_) / "victim";
  std::ofstream(victim) << "precious";
  fs::create_symlink(victim, kept.string() + "." + std::to_string(::getpid()) + ".tmp");
  RasterCache cache(folder.string());
  cache.Store("<svg first/>", 16, *made);
  std::ifstream in(victim);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "precious");
  SDL_Surface* read = cache.Load("<svg first/>", 16);
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(SamePixels(*made, *read));
  SDL_FreeSurface(read);
  EXPECT_FALSE(fs::is_symlink(kept));
  SDL_FreeSurface(made);
}

TEST_F(RasterCacheTest, TheFolderStaysUnderItsLimit) {
  // Room for two 32 x 32 rasters (4 KiB of pixels and a small header each), not three.
  const std::uint64_t limit = 9000;
  SDL_Surface* a = Raster(32, 32, 1);
  SDL_Surface* b = Raster(32, 32, 2);
  SDL_Surface* c = Raster(32, 32, 3);
  RasterCache(folder_, limit).Store("a", 32, *a);
  RasterCache(folder_, limit).Store("b", 32, *b);
  EXPECT_EQ(Files().size(), 2u);
  RasterCache cache(folder_, limit);
  cache.Store("c", 32, *c);
  std::uint64_t bytes = 0;
  for (const fs::path& p : Files())
    bytes += fs::file_size(p);
  EXPECT_LE(bytes, limit);
  SDL_Surface* read = cache.Load("c", 32);
  ASSERT_NE(read, nullptr) << "the newest is kept";
  SDL_FreeSurface(read);
  // One larger than the whole limit is not kept at all.
  SDL_Surface* huge = Raster(64, 64);
  cache.Store("huge", 64, *huge);
  EXPECT_EQ(cache.Load("huge", 64), nullptr);
  for (SDL_Surface* s : {a, b, c, huge})
    SDL_FreeSurface(s);
}

// The room on the disk is the player's store's before it is the cache's: a raster is kept
// only with the margin left free beside it, a disk below the margin gets back what the
// cache holds, and a store that finds the disk full can drop every raster file at once.
TEST_F(RasterCacheTest, TheCacheLeavesTheStoreItsMarginOfFreeSpace) {
  SDL_Surface* a = Raster(32, 32, 1);
  SDL_Surface* b = Raster(32, 32, 2);
  const std::uint64_t need = 24 + 32 * 32 * 4;
  std::uint64_t free = RasterCache::kFreeMargin + need;
  RasterCache cache(folder_, RasterCache::kDefaultByteLimit, [&](const std::string& folder) {
    EXPECT_EQ(folder, folder_);
    return free;
  });
  cache.Store("a", 32, *a);
  EXPECT_EQ(Files().size(), 1u) << "exactly the margin and the raster fit";
  free = RasterCache::kFreeMargin + need - 1;
  cache.Store("b", 32, *b);
  EXPECT_EQ(Files().size(), 1u) << "a raster that would eat into the margin was kept";
  free = RasterCache::kFreeMargin - 1;
  cache.Store("b", 32, *b);
  EXPECT_TRUE(Files().empty()) << "below the margin the cache gives its files back";
  EXPECT_EQ(cache.Load("a", 32), nullptr);

  free = 1ull << 40;
  cache.Store("a", 32, *a);
  cache.Store("b", 32, *b);
  std::ofstream(folder_ + "/kept-by-someone-else.txt") << "x";
  RasterCache::DropFiles(folder_);
  ASSERT_EQ(Files().size(), 1u);
  EXPECT_EQ(Files()[0].filename(), "kept-by-someone-else.txt");
  EXPECT_EQ(cache.Load("a", 32), nullptr);
  cache.Store("a", 32, *a);  // a cache whose files went keeps working
  SDL_Surface* read = cache.Load("a", 32);
  ASSERT_NE(read, nullptr);
  SDL_FreeSurface(read);
  for (SDL_Surface* s : {a, b})
    SDL_FreeSurface(s);
}

}  // namespace

// A raster the last run kept in the cache folder, read back at the next start: whatever
// the file holds, the cache gives a raster of the width asked for and of a height it can
// hold, or none.
#include <SDL.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "platform/render/Sprite.h"
#include "platform/render/internal/RasterCache.h"

namespace fuzz_raster {

constexpr const char* kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="3"/>)";
constexpr int kWidth = 4;

struct Kept {
  std::filesystem::path folder;
  std::unique_ptr<engine::internal::RasterCache> cache;
  std::filesystem::path file;  // the one raster it kept
};

Kept& TheCache() {
  static Kept kept = [] {
    Kept k;
    char name[] = "/tmp/toyswap-fuzz-raster-XXXXXX";
    k.folder = ::mkdtemp(name);
    std::atexit([] { std::filesystem::remove_all(TheCache().folder); });
    k.cache = std::make_unique<engine::internal::RasterCache>(
        k.folder.string(), engine::internal::RasterCache::kDefaultByteLimit,
        [](const std::string&) { return std::uint64_t{1} << 40; });
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kWidth, 3, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, 0x80402010u);
    k.cache->Store(kSvg, kWidth, *s);
    SDL_FreeSurface(s);
    for (const auto& entry : std::filesystem::directory_iterator(k.folder)) {
      if (entry.is_regular_file()) k.file = entry.path();
    }
    return k;
  }();
  return kept;
}

int Run(const std::uint8_t* data, std::size_t size) {
  Kept& kept = TheCache();
  FUZZ_REQUIRE(!kept.file.empty());
  {
    std::ofstream out(kept.file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  SDL_Surface* raster = kept.cache->Load(kSvg, kWidth);
  if (raster) {
    FUZZ_REQUIRE(raster->w == kWidth);
    FUZZ_REQUIRE(raster->h >= 1 && raster->h <= engine::Sprite::kMaxSide);
    SDL_FreeSurface(raster);
  }
  FUZZ_REQUIRE(kept.cache->Load(kSvg, kWidth + 1) == nullptr);
  return 0;
}

}  // namespace fuzz_raster

#ifndef TOYSWAP_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz_raster::Run(data, size);
}
#endif

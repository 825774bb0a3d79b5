#include "platform/render/internal/RasterCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace engine::internal {

namespace {

constexpr char kMagic[4] = {'T', 'S', 'R', '1'};
constexpr int kMaxSide = 4096;  // no raster is made larger (see SdlCore)

struct Header {
  char magic[4];
  std::uint32_t width;
  std::uint32_t height;
  std::uint32_t reserved;
  std::uint64_t checksum;
};
static_assert(sizeof(Header) == 24);

std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t h = 0xcbf29ce484222325ull) {
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  return h;
}

// Four independent lanes over the pixels' 64-bit words, so the sum runs at memory speed.
std::uint64_t Checksum(const SDL_Surface& s) {
  std::uint64_t lane[4] = {1, 2, 3, 4};
  const std::size_t rowBytes = static_cast<std::size_t>(s.w) * 4;
  for (int y = 0; y < s.h; ++y) {
    const auto* row = static_cast<const unsigned char*>(s.pixels) +
                      static_cast<std::size_t>(y) * static_cast<std::size_t>(s.pitch);
    std::size_t i = 0;
    for (; i + 32 <= rowBytes; i += 32) {
      for (int k = 0; k < 4; ++k) {
        std::uint64_t w;
        std::memcpy(&w, row + i + 8 * static_cast<std::size_t>(k), 8);
        lane[k] = (lane[k] ^ w) * 0x9e3779b97f4a7c15ull;
      }
    }
    for (; i < rowBytes; ++i)
      lane[0] = (lane[0] ^ row[i]) * 0x100000001b3ull;
  }
  return lane[0] ^ (lane[1] << 1) ^ (lane[2] << 2) ^ (lane[3] << 3);
}

bool IsRasterFile(const std::filesystem::path& p) {
  return p.extension() == ".raster" || p.extension() == ".tmp";
}

// Makes the missing folders of `folder` from the outermost down, each 0700, and tightens
// the cache folder itself to 0700. True when it is then a real folder (not a link) of
// ours.
bool MakePrivateFolder(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> missing;
  std::error_code ec;
  for (std::filesystem::path p = folder; !p.empty() && !std::filesystem::exists(p, ec);
       p = p.parent_path()) {
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
    return false;
  return (st.st_mode & 0777) == 0700 || ::chmod(folder.c_str(), 0700) == 0;
}

// Opens a file to read only if it is a regular file of exactly `size` bytes: never a link
// (a planted one could point anywhere), and without waiting on a pipe or a device.
std::FILE* OpenRegular(const std::string& path, long long minSize) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < minSize) {
    ::close(fd);
    return nullptr;
  }
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) ::close(fd);
  return f;
}

// Creates `path` for writing, only if nothing (not even a link) is there yet, readable by
// its owner alone. A leftover of an earlier run of the same process id is removed first.
std::FILE* CreateExclusive(const std::string& path) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::open(path.c_str(), kFlags, 0600);
  if (fd < 0 && errno == EEXIST && ::unlink(path.c_str()) == 0)
    fd = ::open(path.c_str(), kFlags, 0600);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "wb");
  if (!f) ::close(fd);
  return f;
}

std::uint64_t SystemFreeSpace(const std::string& folder) {
  struct statvfs st {};
  if (::statvfs(folder.c_str(), &st) != 0) return 0;
  return static_cast<std::uint64_t>(st.f_bavail) * static_cast<std::uint64_t>(st.f_frsize);
}

}  // namespace

RasterCache::RasterCache(std::string folder, std::uint64_t byteLimit, FreeSpace freeSpace)
    : folder_(std::move(folder)),
      byteLimit_(byteLimit),
      freeSpace_(freeSpace ? std::move(freeSpace) : FreeSpace(SystemFreeSpace)) {
  std::error_code ec;
  usable_ = !folder_.empty() && MakePrivateFolder(folder_);
  if (!usable_) return;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    if (entry.symlink_status(ec).type() == std::filesystem::file_type::regular &&
        entry.path().extension() == ".raster")
      bytes_ += entry.file_size(ec);
  }
}

std::string RasterCache::PathFor(std::string_view svg, int width) const {
  // The rasteriser's version is part of the name: another rasteriser draws other pixels.
  const SDL_version* v = IMG_Linked_Version();
  char version[32];
  std::snprintf(version, sizeof version, "%d.%d.%d", v->major, v->minor, v->patch);
  const std::uint64_t h = Fnv1a(version, Fnv1a(svg));
  char name[64];
  std::snprintf(name, sizeof name, "/%016llx-%d.raster", static_cast<unsigned long long>(h), width);
  return folder_ + name;
}

bool RasterCache::Has(std::string_view svg, int width) const {
  if (!usable_ || width <= 0 || width > kMaxSide) return false;
  struct stat st {};
  return ::stat(PathFor(svg, width).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

SDL_Surface* RasterCache::Load(std::string_view svg, int width) {
  if (!usable_ || width <= 0 || width > kMaxSide) return nullptr;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  std::FILE* f = OpenRegular(PathFor(svg, width), sizeof(Header) + rowBytes);
  if (!f) return nullptr;
  SDL_Surface* surface = nullptr;
  Header h{};
  struct stat st {};
  if (std::fread(&h, sizeof h, 1, f) == 1 && std::memcmp(h.magic, kMagic, 4) == 0 &&
      h.width == static_cast<std::uint32_t>(width) && h.height >= 1 && h.height <= kMaxSide &&
      ::fstat(::fileno(f), &st) == 0 &&
      static_cast<std::uint64_t>(st.st_size) == sizeof(Header) + rowBytes * h.height) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, static_cast<int>(h.height), 32,
                                             SDL_PIXELFORMAT_RGBA32);
  }
  bool ok = surface != nullptr;
  if (ok && static_cast<std::size_t>(surface->pitch) == rowBytes) {
    // Rows without padding: one read for them all, not two system calls a row.
    const std::size_t bytes = rowBytes * h.height;
    ok = std::fread(surface->pixels, 1, bytes, f) == bytes;
  } else {
    for (int y = 0; ok && y < static_cast<int>(h.height); ++y) {
      auto* row = static_cast<unsigned char*>(surface->pixels) +
                  static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->pitch);
      ok = std::fread(row, 1, rowBytes, f) == rowBytes;
    }
  }
  // Nothing may follow the pixels: a longer file is not one this cache wrote.
  ok = ok && std::fgetc(f) == EOF && Checksum(*surface) == h.checksum;
  std::fclose(f);
  if (!ok && surface) {
    SDL_FreeSurface(surface);
    surface = nullptr;
  }
  return surface;
}

void RasterCache::Store(std::string_view svg, int width, const SDL_Surface& surface) {
  if (!usable_ || surface.w != width || surface.h < 1 || surface.h > kMaxSide ||
      surface.format->format != SDL_PIXELFORMAT_RGBA32) {
    return;
  }
  const std::size_t rowBytes = static_cast<std::size_t>(surface.w) * 4;
  const std::uint64_t need = sizeof(Header) + rowBytes * static_cast<std::uint64_t>(surface.h);
  if (need > byteLimit_) return;
  const std::lock_guard lock(storing_);
  const std::uint64_t free = freeSpace_(folder_);
  if (free < kFreeMargin) {
    // The disk is nearly full: the room is the store's, and what the cache holds goes too.
    if (bytes_ > 0) Empty();
    return;
  }
  if (free - kFreeMargin < need) return;
  if (bytes_ + need > byteLimit_) Empty();

  const std::string path = PathFor(svg, width);
  // Written aside and renamed into place, so a reader never sees half a file.
  const std::string temp = path + "." + std::to_string(getpid()) + ".tmp";
  std::FILE* f = CreateExclusive(temp);
  if (!f) return;
  Header h{};
  std::memcpy(h.magic, kMagic, 4);
  h.width = static_cast<std::uint32_t>(surface.w);
  h.height = static_cast<std::uint32_t>(surface.h);
  h.checksum = Checksum(surface);
  bool ok = std::fwrite(&h, sizeof h, 1, f) == 1;
  if (ok && static_cast<std::size_t>(surface.pitch) == rowBytes) {
    // Rows without padding: one write for them all, as Load reads them.
    const std::size_t bytes = rowBytes * static_cast<std::size_t>(surface.h);
    ok = std::fwrite(surface.pixels, 1, bytes, f) == bytes;
  } else {
    for (int y = 0; ok && y < surface.h; ++y) {
      const auto* row = static_cast<const unsigned char*>(surface.pixels) +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(surface.pitch);
      ok = std::fwrite(row, 1, rowBytes, f) == rowBytes;
    }
  }
  ok = std::fclose(f) == 0 && ok;
  std::error_code ec;
  if (ok) std::filesystem::rename(temp, path, ec);
  if (!ok || ec) {
    std::filesystem::remove(temp, ec);
    return;
  }
  bytes_ += need;
}

void RasterCache::Empty() {
  DropFiles(folder_);
  bytes_ = 0;
}

void RasterCache::DropFiles(const std::string& folder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (IsRasterFile(entry.path())) std::filesystem::remove(entry.path(), ec);
  }
}

}  // namespace engine::internal

/*
 * Finds the data folder's path, proves that files can be made in it, keeps a reserve of disk space
 * there and lets one process at a time hold it. ResolveDataDir only computes a path and leaves the
 * disk alone; the folder has to exist, which EnsureWritableDir sees to, before the reserve or the
 * lock can put a file in it. The functions share no memory: what one call leaves for the next is
 * the state of the files.
 */
#include "platform/system/DataDir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

namespace engine {
namespace {

std::string ErrorText(int error) {
  return std::generic_category().message(error);
}

}  // namespace

std::string DataDirError::Message() const {
  if (path.empty()) return "data folder: " + reason;
  return "data folder " + path.string() + ": " + reason;
}

std::filesystem::path ResolveDataDir(std::string_view appName,
                                     const std::optional<std::string>& overrideDir,
                                     const EnvironmentLookup& lookup) {
  namespace fs = std::filesystem;
  // An unset variable and one set to nothing both read as "", so either way the next source is
  // tried.
  const auto read = [&](const char* name) -> std::string {
    const char* v = lookup ? lookup(name) : std::getenv(name);
    return v ? std::string(v) : std::string();
  };
  // The tidying works on the text alone: "/srv/a/../b" becomes "/srv/b" without a look at links on
  // the disk.
  const auto absolute = [](const fs::path& p) {
    std::error_code ec;
    fs::path a = fs::absolute(p, ec);
    return (ec ? p : a).lexically_normal();
  };
  if (overrideDir) {
    // An override that is given but empty does not fall back to the environment; EnsureWritableDir
    // refuses the empty path.
    if (overrideDir->empty()) return {};
    return absolute(*overrideDir);
  }
  const fs::path xdg = read("XDG_DATA_HOME");
  if (!xdg.empty() && xdg.is_absolute()) return (xdg / std::string(appName)).lexically_normal();
  const fs::path home = read("HOME");
  if (!home.empty() && home.is_absolute()) {
    return (home / ".local" / "share" / std::string(appName)).lexically_normal();
  }
  return {};
}

std::optional<DataDirError> EnsureWritableDir(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  if (path.empty()) {
    return DataDirError{path, "no folder to use: set XDG_DATA_HOME or HOME, or pass --data-dir"};
  }
  // Make the missing folders from the outermost down, each 0700: the data is the player's
  // alone.
  std::vector<fs::path> missing;
  // Climbs to the nearest folder that exists. With only /home/a there, /home/a/.local/share/x
  // collects x, share and .local, innermost first, which is why the loop that makes them runs
  // backwards.
  for (fs::path p = path; !p.empty(); p = p.parent_path()) {
    struct stat st {};
    if (::stat(p.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return DataDirError{path, p.string() + " is not a folder"};
      break;
    }
    if (errno != ENOENT) return DataDirError{path, ErrorText(errno)};
    missing.push_back(p);
    // The root is its own parent, so the path would never become empty.
    if (p == p.root_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    // EEXIST passes because another process may have made the folder since the stat above; the
    // check after the loop settles whether it is one.
    if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
      return DataDirError{path, "cannot be created (" + ErrorText(errno) + ")"};
    }
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    return DataDirError{path, "is not a folder"};
  }

  // The process id keeps two programs checking the same folder apart, and O_EXCL refuses a name
  // that is already taken.
  const fs::path probe = path / (".write-check-" + std::to_string(::getpid()));
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    return DataDirError{path, "is not writable (" + ErrorText(errno) + ")"};
  }
  const char byte = 't';
  const bool wrote = ::write(fd, &byte, 1) == 1;
  // Saved at once, since close and unlink may overwrite errno.
  const int writeError = errno;
  ::close(fd);
  if (::unlink(probe.c_str()) != 0) {
    return DataDirError{path, "a file made in it cannot be removed (" + ErrorText(errno) + ")"};
  }
  // A full disk is no folder the game may not write to: the store makes its room (see
  // KeepRoomForSaves), or says itself that it cannot open.
  if (!wrote && writeError != ENOSPC) {
    return DataDirError{path, "is not writable (" + ErrorText(writeError) + ")"};
  }
  return std::nullopt;
}

namespace {
std::filesystem::path RoomFile(const std::filesystem::path& folder) {
  return folder / "saves.reserve";
}
}  // namespace

void KeepRoomForSaves(const std::filesystem::path& folder) {
  const std::filesystem::path file = RoomFile(folder);
  std::error_code ec;
  // Only the exact size counts as kept; a shorter leftover is cut to nothing and written anew.
  if (std::filesystem::file_size(file, ec) == kRoomBytes && !ec) return;
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  // Real bytes, not a hole: the blocks must be the disk's to give back later.
  const std::vector<char> zeros(64 * 1024, 0);
  // Sixteen full writes of 64 KiB make the 1 MiB; a short write adds only what it wrote.
  std::uintmax_t done = 0;
  while (done < kRoomBytes) {
    const ssize_t n = ::write(fd, zeros.data(), zeros.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::uintmax_t>(n);
  }
  // A write may have reached only the system's cache, so fsync has to succeed before the room
  // counts as kept.
  const bool whole = done >= kRoomBytes && ::fsync(fd) == 0;
  ::close(fd);
  if (!whole) std::filesystem::remove(file, ec);  // no room to keep: the disk's again
}

bool GiveBackRoomForSaves(const std::filesystem::path& folder) {
  std::error_code ec;
  return std::filesystem::remove(RoomFile(folder), ec);
}

bool KeepRoomForSavesIfSpare(const std::filesystem::path& folder) {
  std::error_code ec;
  const std::filesystem::path file = RoomFile(folder);
  if (std::filesystem::file_size(file, ec) == kRoomBytes && !ec) return true;
  const std::filesystem::space_info space = std::filesystem::space(folder, ec);
  // With 2 MiB free, taking 1 MiB leaves as much again for others.
  if (ec || space.available < 2 * kRoomBytes) return false;
  KeepRoomForSaves(folder);
  // KeepRoomForSaves reports nothing, so the file's size tells whether it worked.
  return std::filesystem::file_size(file, ec) == kRoomBytes && !ec;
}

std::unique_ptr<FolderLock> FolderLock::Take(std::string_view appName,
                                             const std::filesystem::path& folder,
                                             std::string* error) {
  const std::filesystem::path file = folder / (std::string(appName) + ".lock");
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    *error = "cannot use the data folder " + folder.string() + ": cannot make " + file.string() +
             " (" + std::strerror(errno) + ")";
    return nullptr;
  }
  int rc;
  // LOCK_NB makes a held lock fail at once with EWOULDBLOCK; only a call broken off by a signal is
  // tried again.
  while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (rc != 0) {
    const int err = errno;
    ::close(fd);
    *error = err == EWOULDBLOCK
                 ? "the data folder " + folder.string() + " is in use by another copy of " +
                       std::string(appName) +
                       "; close that one first (or give "
                       "this one another --data-dir)"
                 : "cannot lock the data folder " + folder.string() + ": " + std::strerror(err);
    return nullptr;
  }
  return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

// Closing the descriptor lets go of the lock; the file stays for the next Take to open.
FolderLock::~FolderLock() {
  ::close(fd_);
}

}  // namespace engine

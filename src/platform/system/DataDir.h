#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Why the data folder cannot be used. The program prints Message() (one line naming the
// folder) and exits with code 2.
struct DataDirError {
  std::filesystem::path path;
  std::string reason;

  std::string Message() const;
};

// Where the game keeps its lasting files (the store, the analytics log, the crash log):
// the --data-dir folder when the program was given one, else $XDG_DATA_HOME/<appName>, else
// ~/.local/share/<appName>. A relative $XDG_DATA_HOME is ignored, as the XDG rules ask. The
// answer is absolute (a relative --data-dir is taken from the current folder), so it stays
// right if the folder changes later. Empty when there is nothing to go on (no override,
// no usable XDG_DATA_HOME and no HOME). Paths come only from the command line and the
// environment, never from stored data.
using EnvironmentLookup = std::function<const char*(const char* name)>;
std::filesystem::path ResolveDataDir(std::string_view appName,
                                     const std::optional<std::string>& overrideDir,
                                     const EnvironmentLookup& lookup = {});

// Makes the folder (and its missing parents) with mode 0700 and checks that a file can be
// created, written and removed in it (a full disk passes: that is the store's to meet).
// Folders that already exist keep their mode.
std::optional<DataDirError> EnsureWritableDir(const std::filesystem::path& path);

// One copy of the game at a time on a data folder: an advisory lock (flock) on the file
// "<appName>.lock" in it, held while this lives. The system lets go of it when the process
// ends, however it ends.
// Room on the disk kept for the player's saves: the file "saves.reserve" (kRoomBytes of
// zeros) in the data folder, made when it is missing and the disk has the room, and given
// back when a save finds the disk full, so that the save and what an exit must keep still
// fit. Neither call fails loudly: a disk without the room simply goes without.
inline constexpr std::uintmax_t kRoomBytes = 1u << 20;
void KeepRoomForSaves(const std::filesystem::path& folder);
// True when there was room kept to give back.
bool GiveBackRoomForSaves(const std::filesystem::path& folder);
// Keeps the room again after it was given back, only where the disk has twice the room
// free (so that keeping it does not fill the disk at once); true when it is kept.
bool KeepRoomForSavesIfSpare(const std::filesystem::path& folder);

class FolderLock {
 public:
  // Nothing when another process holds the lock (or the file cannot be made); `error`
  // then holds one line that names the folder.
  static std::unique_ptr<FolderLock> Take(std::string_view appName,
                                          const std::filesystem::path& folder, std::string* error);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace engine

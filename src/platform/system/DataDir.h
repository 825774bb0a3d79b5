#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// Why the data folder cannot be used. The program prints Message() (one line naming the
// folder) and exits with code 2.
struct DataDirError {
  std::filesystem::path path;
  std::string reason;

  std::string Message() const;
};

// Where the game keeps its lasting files (the store, the analytics log, the crash log):
// the --data-dir folder when the program was given one, else $XDG_DATA_HOME/toyswap, else
// ~/.local/share/toyswap. A relative $XDG_DATA_HOME is ignored, as the XDG rules ask. The
// answer is absolute (a relative --data-dir is taken from the current folder), so it stays
// right if the folder changes later. Empty when there is nothing to go on (no override,
// no usable XDG_DATA_HOME and no HOME). Paths come only from the command line and the
// environment, never from stored data.
using EnvironmentLookup = std::function<const char*(const char* name)>;
std::filesystem::path ResolveDataDir(const std::optional<std::string>& overrideDir,
                                     const EnvironmentLookup& lookup = {});

// Makes the folder (and its missing parents) with mode 0700 and checks that a file can be
// created and removed in it. Folders that already exist keep their mode.
std::optional<DataDirError> EnsureWritableDir(const std::filesystem::path& path);

// One copy of the game at a time on a data folder: an advisory lock (flock) on the file
// "store.lock" in it, held while this lives. The system lets go of it when the process
// ends, however it ends.
class FolderLock {
 public:
  // Nothing when another process holds the lock (or the file cannot be made); `error`
  // then holds one line that names the folder.
  static std::unique_ptr<FolderLock> Take(const std::filesystem::path& folder, std::string* error);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace engine

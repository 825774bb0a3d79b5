#pragma once
// A fresh folder for a benchmark's files (a store, a child's data folder), removed with
// everything in it. It lives under $TOYSWAP_BENCH_DIR, by default /tmp; Path() is empty
// when the folder could not be made.

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace bench {

class TempDir {
 public:
  TempDir() {
    const char* base = std::getenv("TOYSWAP_BENCH_DIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/toyswap-bench-XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    if (!path_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(path_, ec);
    }
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace bench

#include "app/ContentDir.h"

#include <system_error>

namespace toyswap {

std::filesystem::path FindContentDir(const std::filesystem::path& program) {
  std::error_code ec;
  std::filesystem::path exe = program;
  if (exe.empty()) exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!exe.empty()) {
    // The install rules (src/CMakeLists.txt) give the content's place relative to the
    // program's folder.
    const std::filesystem::path installed =
        (exe.parent_path() / TOYSWAP_CONTENT_FROM_PROGRAM).lexically_normal();
    if (std::filesystem::is_regular_file(installed / "settings.json", ec)) return installed;
  }
  return TOYSWAP_SOURCE_CONTENT_DIR;
}

}  // namespace toyswap

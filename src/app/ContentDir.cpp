#include "app/ContentDir.h"

#include <system_error>

namespace toyswap {

std::filesystem::path FindContentDir(const std::filesystem::path& program) {
  std::error_code ec;
  std::filesystem::path exe = program;
  if (exe.empty()) exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (exe.empty()) return TOYSWAP_SOURCE_CONTENT_DIR;
  // The program where the build made it plays the content being worked on.
  if (std::filesystem::equivalent(exe.parent_path(), TOYSWAP_BUILD_PROGRAM_DIR, ec))
    return TOYSWAP_SOURCE_CONTENT_DIR;
  // Anywhere else it is an installed copy: the install rules (src/CMakeLists.txt) give the
  // content's place relative to the program's folder.
  return (exe.parent_path() / TOYSWAP_CONTENT_FROM_PROGRAM).lexically_normal();
}

}  // namespace toyswap

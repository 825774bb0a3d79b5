#include "game/Version.h"

// TOYSWAP_VERSION is set by the build from the project's version.
#ifndef TOYSWAP_VERSION
#error "TOYSWAP_VERSION is set by the build (project(VERSION) in CMakeLists.txt)"
#endif

namespace toyswap {

const char* GameVersion() {
  return TOYSWAP_VERSION;
}

}  // namespace toyswap

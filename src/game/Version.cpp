#include "game/Version.h"

namespace toyswap {

const char* GameVersion() {
  return "0.1.0";
}

}  // namespace toyswap

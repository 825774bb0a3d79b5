#pragma once

namespace toyswap {

// The version the game shows and writes into its logs; set by the build.
const char* GameVersion();

}  // namespace toyswap

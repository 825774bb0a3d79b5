#pragma once

namespace toyswap {

// The version the game shows and writes into its logs; set by the build.
const char* GameVersion();
// The program's name: the start of its log lines, its data folder's name.
inline constexpr const char* kGameName = "toyswap";

}  // namespace toyswap

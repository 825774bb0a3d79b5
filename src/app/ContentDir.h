#pragma once

#include <filesystem>

namespace toyswap {

// Where the game's content is. The program in its build folder (scripts/play) uses the
// source tree's, the content being worked on; an installed copy uses only its own prefix's
// (the program in <prefix>/bin or <prefix>/games, its content in <prefix>/share/toyswap or
// <prefix>/share/games/toyswap, wherever the prefix was installed or moved to), and a copy
// whose content is missing stops at its start saying which file it cannot read.
//
// `program` is the running program's path (empty: /proc/self/exe, resolved).
std::filesystem::path FindContentDir(const std::filesystem::path& program = {});

}  // namespace toyswap

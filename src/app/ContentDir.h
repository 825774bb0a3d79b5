#pragma once

#include <filesystem>

namespace toyswap {

// Where the game's content is: an installed game's own prefix first (the program in
// <prefix>/bin, its content in <prefix>/share/toyswap, wherever the prefix was installed
// or moved to), else the source tree the program was built from, so a program run from
// its build folder (scripts/play) uses the content being worked on.
//
// `program` is the running program's path (empty: /proc/self/exe, resolved). A folder
// counts as content only when it holds settings.json.
std::filesystem::path FindContentDir(const std::filesystem::path& program = {});

}  // namespace toyswap

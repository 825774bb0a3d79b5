#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The game's font: a rounded, friendly family (Comfortaa). The installed game ships its
// files; a game run from its build folder finds them through fontconfig.
inline constexpr std::string_view kDefaultFontFamily = "Comfortaa";

struct FontFiles {
  std::string family;   // as fontconfig names it
  std::string regular;  // file paths
  std::string bold;     // the bold face, or the regular file when the family has none
};

// The folder of the fonts the game ships: <folder>/<family in lower case>/regular.ttf and
// bold.ttf (the page's /fonts has the same layout). The program sets it once, before any
// renderer is made; an installed game's is share/toyswap/fonts. Empty: none.
void SetShippedFontFolder(std::filesystem::path folder);

// Finds the family's files: the shipped folder's first, else through fontconfig.
// Fontconfig always answers with some font; when the answer is another family (the asked
// one is not installed) this fails, saying which family was found instead, rather than
// drawing the game in a stranger's font.
std::optional<FontFiles> LocateFontFamily(std::string_view family, std::string* error);

}  // namespace engine

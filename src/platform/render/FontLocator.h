#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The game's font: a rounded, friendly family (Comfortaa, from the Debian package
// fonts-comfortaa that scripts/setup installs).
inline constexpr std::string_view kDefaultFontFamily = "Comfortaa";

struct FontFiles {
  std::string family;   // as fontconfig names it
  std::string regular;  // file paths
  std::string bold;     // the bold face, or the regular file when the family has none
};

// Finds the family's files through fontconfig. Fontconfig always answers with some font;
// when the answer is another family (the asked one is not installed) this fails, saying
// which family was found instead, rather than drawing the game in a stranger's font.
std::optional<FontFiles> LocateFontFamily(std::string_view family, std::string* error);

}  // namespace engine

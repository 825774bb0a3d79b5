/*
 * Finds the regular and bold files of a font family, trying the shipped folder first and
 * fontconfig second. The folder is shared state that SetShippedFontFolder fills, so it has to be
 * set before the first lookup that should see it. A shipped family returns before fontconfig is
 * asked; otherwise each weight is matched separately and accepted only if the family name agrees.
 */
#include "platform/render/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <system_error>
#include <utility>

namespace engine {

namespace {

// Set once by the program before any renderer exists; read only afterwards.
std::filesystem::path& ShippedFolder() {
  static std::filesystem::path folder;
  return folder;
}

// The family's shipped files, when the shipped folder has its regular face.
std::optional<FontFiles> Shipped(std::string_view family) {
  // Without this check an empty folder would leave a relative path, looked up in the working
  // directory.
  if (ShippedFolder().empty()) return std::nullopt;
  std::string name(family);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::filesystem::path dir = ShippedFolder() / name;
  std::error_code ec;
  FontFiles files;
  files.family = std::string(family);
  files.regular = (dir / "regular.ttf").string();
  // With the error code passed in, a path that cannot be examined counts as missing instead of
  // throwing.
  if (!std::filesystem::is_regular_file(files.regular, ec)) return std::nullopt;
  files.bold = (dir / "bold.ttf").string();
  if (!std::filesystem::is_regular_file(files.bold, ec)) files.bold = files.regular;
  return files;
}

// Ignores case but needs equal lengths: "comfortaa" equals "Comfortaa", while "Comfortaa Light"
// does not.
bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// The file and family of fontconfig's best match for the family at the weight.
bool Match(std::string_view family, int weight, std::string& file, std::string& found) {
  FcConfig* config = FcConfigGetCurrent();
  if (!config) return false;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return false;
  // A string_view need not end in a null character, which fontconfig's C strings need.
  const std::string name(family);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, weight);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  // Both substitutions complete the pattern with configured rules and defaults, and FcFontMatch
  // expects them to have run first.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  FcChar8* matchFile = nullptr;
  FcChar8* matchFamily = nullptr;
  const bool ok = FcPatternGetString(match, FC_FILE, 0, &matchFile) == FcResultMatch &&
                  FcPatternGetString(match, FC_FAMILY, 0, &matchFamily) == FcResultMatch;
  if (ok) {
    // The two strings belong to the match, so they are copied before it is destroyed.
    file = reinterpret_cast<const char*>(matchFile);
    found = reinterpret_cast<const char*>(matchFamily);
  }
  FcPatternDestroy(match);
  return ok;
}

}  // namespace

void SetShippedFontFolder(std::filesystem::path folder) {
  ShippedFolder() = std::move(folder);
}

std::optional<FontFiles> LocateFontFamily(std::string_view family, std::string* error) {
  if (auto shipped = Shipped(family)) return shipped;
  const auto fail = [&](const std::string& why) -> std::optional<FontFiles> {
    if (error) *error = why;
    return std::nullopt;
  };
  FontFiles files;
  std::string found;
  if (!Match(family, FC_WEIGHT_REGULAR, files.regular, found))
    return fail("fontconfig could not look up the font family " + std::string(family));
  if (!SameName(found, family)) {
    std::string why = "font family " + std::string(family) +
                      " is not installed (fontconfig offered " + found + ")";
    // An installed game lost its own copy; a game run from its build folder has none.
    if (!ShippedFolder().empty()) {
      why += " and the game's own copy is missing from " + ShippedFolder().string() +
             "; installing the game again brings it back";
    } else {
      why += "; the system's package fonts-comfortaa has it";
    }
    return fail(why);
  }
  files.family = found;
  std::string boldFamily;
  // Match may already have put another family's file in files.bold, so a wrong name resets it to
  // the regular file just as a failed lookup does. A missing bold face is never an error.
  if (!Match(family, FC_WEIGHT_BOLD, files.bold, boldFamily) || !SameName(boldFamily, family))
    files.bold = files.regular;
  return files;
}

}  // namespace engine

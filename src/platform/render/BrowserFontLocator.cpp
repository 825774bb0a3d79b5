// The browser has no font configuration to ask: the web build packs each family's files
// into the page's file system as /fonts/<family in lower case>/regular.ttf and bold.ttf.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/render/FontLocator.h"

namespace engine {

std::optional<FontFiles> LocateFontFamily(std::string_view family, std::string* error) {
  std::string folder(family);
  std::transform(folder.begin(), folder.end(), folder.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::filesystem::path dir = std::filesystem::path("/fonts") / folder;
  std::error_code ec;
  FontFiles files;
  files.family = std::string(family);
  files.regular = (dir / "regular.ttf").string();
  if (!std::filesystem::is_regular_file(files.regular, ec)) {
    if (error) {
      *error = "font family " + std::string(family) + " is not packed into the page (no " +
               files.regular + ")";
    }
    return std::nullopt;
  }
  files.bold = (dir / "bold.ttf").string();
  if (!std::filesystem::is_regular_file(files.bold, ec)) files.bold = files.regular;
  return files;
}

}  // namespace engine

#include "platform/core/FileText.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

namespace engine {

std::optional<std::string> ReadFileText(const std::filesystem::path& file, std::size_t limit) {
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return std::nullopt;
  // Only a regular file has bytes to read (a folder may open, but holds none).
  // The size it has now is the first read's size; a file that grows meanwhile is read on
  // in growing steps until its end.
  struct stat info {};
  if (fstat(fileno(in), &info) != 0 || !S_ISREG(info.st_mode)) {
    std::fclose(in);
    return std::nullopt;
  }
  std::size_t step = static_cast<std::size_t>(info.st_size) + 1;  // + 1 meets the end at once
  std::string text;
  while (text.size() < limit) {
    const std::size_t had = text.size();
    const std::size_t want = std::min(limit - had, std::max<std::size_t>(step, 4096));
    text.resize(had + want);
    const std::size_t got = std::fread(text.data() + had, 1, want, in);
    text.resize(had + got);
    if (got < want) break;
    step = text.size();
  }
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) return std::nullopt;
  return text;
}

}  // namespace engine

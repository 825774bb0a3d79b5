#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

namespace engine {

// The bytes of a file, read in a few large reads (a stream copied into a string goes a
// character at a time, which the page pays dearly for). At most `limit` bytes are read,
// so a caller that refuses files past a size asks for one byte more than it takes.
// Nothing when the file cannot be opened or read (a folder cannot).
std::optional<std::string> ReadFileText(
    const std::filesystem::path& file, std::size_t limit = std::numeric_limits<std::size_t>::max());

}  // namespace engine

/*
 * Moves whole files to and from strings byte for byte, for store tests working in a scratch
 * folder.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/ScratchDir.h"

namespace store_test {

// A fresh folder, removed with everything in it.
using TempDir = test_support::ScratchDir;

// A file that can't be opened reads as an empty string, just like an empty one.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  // Truncating first means shorter bytes leave no old tail behind.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace store_test

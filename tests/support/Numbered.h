#pragma once

#include <string>
#include <string_view>

namespace test_support {

// "name" followed by a number, for keys and object names made in loops. Built by
// appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "literal" + std::to_string(n).
template <typename Number>
std::string Numbered(std::string_view name, Number n) {
  std::string out(name);
  out += std::to_string(n);
  return out;
}

}  // namespace test_support

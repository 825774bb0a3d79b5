#pragma once

#include <cstdint>

namespace engine {

// Names a started routine. Keep it as long as you like: stopping a routine that has ended
// (or a default handle) does nothing.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine

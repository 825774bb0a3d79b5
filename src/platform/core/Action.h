#pragma once

#include <functional>

namespace engine {

// A parameterless callable, optionally empty. Run an empty one with RunIfSet.
using Action = std::function<void()>;

inline void RunIfSet(const Action& action) {
  if (action) action();
}

}  // namespace engine

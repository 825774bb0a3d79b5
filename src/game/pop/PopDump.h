#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Scene;
}

namespace toyswap {

// The pop board on the screen, for scripted play and whole-game tests:
//   {"board": item identifier or null, "left": PopsCount or null,
//    "bubbles": [[x, y, popped], ...]}
// with each bubble's centre in reference pixels (where a script presses to pop it), in the
// board's child order.
nlohmann::ordered_json PopDump(engine::Scene& scene);

}  // namespace toyswap

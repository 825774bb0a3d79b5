#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace toyswap {

// The game's state as one JSON object, for scripted play and whole-game tests: screen,
// coins, owned, table, scores, canAct, tableLocked, slider, active, shelf, pop, store.
nlohmann::ordered_json DumpState(engine::Scene& scene);

// One object: name, active (in the hierarchy), position (world), local, scale, rotation,
// and, where it has them, color, text and order.
nlohmann::ordered_json InspectObject(const engine::GameObject& object);

// Which screen the player sees: "consent", "menu", "trade" or "pop" ("" before any).
std::string_view CurrentScreen(engine::Scene& scene);

}  // namespace toyswap

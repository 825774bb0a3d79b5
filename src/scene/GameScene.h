#pragma once

#include <span>
#include <string>

namespace engine {
class Scene;
class Settings;
class SpriteLibrary;
}  // namespace engine

namespace toyswap {

struct Catalogue;
struct SceneContext;

// One part of the scene: a builder of SceneParts.h.
using ScenePart = void (*)(SceneContext&);

// Builds the whole game into `scene`: the managers, the trade table, every screen and
// panel, and the templates. The scene's facilities (store, sprites, renderer, input,
// audio) are set up by the boot before. False, with the reason, when the content is
// broken (a sprite that cannot be loaded).
bool BuildGameScene(engine::Scene& scene, const Catalogue& catalogue,
                    const engine::Settings& settings, std::string* error);

// The build BuildGameScene runs, with the parts given: the managers, the catalogue's
// pictures, then `parts` in order, inside one build scope. The game gives every part; a
// test of one screen gives the parts that screen stands on. False, with the reason, as
// above (and nothing is left in the scene).
bool BuildSceneParts(engine::Scene& scene, const Catalogue& catalogue,
                     const engine::Settings& settings, std::span<const ScenePart> parts,
                     std::string* error);

}  // namespace toyswap

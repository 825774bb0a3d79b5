#pragma once

#include <string>

namespace engine {
class Scene;
class Settings;
class SpriteLibrary;
}  // namespace engine

namespace toyswap {

struct Catalogue;

// Builds the whole game into `scene`: the managers, the trade table, every screen and
// panel, and the templates. The scene's facilities (store, sprites, renderer, input,
// audio) are set up by the boot before. False, with the reason, when the content is
// broken (a sprite that cannot be loaded).
bool BuildGameScene(engine::Scene& scene, const Catalogue& catalogue,
                    const engine::Settings& settings, std::string* error);

}  // namespace toyswap

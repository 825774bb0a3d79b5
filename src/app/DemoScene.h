#pragma once

#include <filesystem>

namespace engine {
class Scene;
}

namespace toyswap {

// A small scene that shows what the device layer draws and takes: toys from the content's
// sprites in the world, a shelf that scrolls with a drag, a button that counts presses, a
// slider, a text field and text. It stands in for the game's scene until that exists.
void BuildDemoScene(engine::Scene& scene, const std::filesystem::path& contentRoot);

}  // namespace toyswap

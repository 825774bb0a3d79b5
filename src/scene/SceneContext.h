#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/economy/Catalogue.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace engine {
class GameObject;
class Scene;
class Settings;
class SpriteLibrary;
}  // namespace engine

namespace toyswap {

class AudioManager;
class GameManager;
class PriceManager;
class ViewManager;

// What every part of the scene builder shares while the scene is authored. The builders
// run inside one build scope (GameScene.cpp), so no component hears a hook until every
// object exists and every field is set.
struct SceneContext {
  SceneContext(engine::Scene& s, const engine::Settings& st, engine::SpriteLibrary& sp)
      : scene(s), settings(st), sprites(sp) {}

  engine::Scene& scene;
  const engine::Settings& settings;
  engine::SpriteLibrary& sprites;
  // The managers, made first; the screen builders fill in their references.
  PriceManager* price = nullptr;
  GameManager* game = nullptr;
  ViewManager* view = nullptr;
  AudioManager* audio = nullptr;
  // The catalogue while the scene is built (its records get their pictures and boards);
  // handed to the price manager when the build ends, read-only from then on.
  std::vector<TradableScriptable> toys, pops;
  // The roots of the world (the trade table) and of the screen canvases.
  engine::GameObject* world = nullptr;

  // A sprite of content/sprites/. A missing or broken file is an error of the content:
  // it is logged (naming the file) and remembered in `missing`, and the boot refuses to
  // start the game.
  engine::SpriteHandle Sprite(std::string_view path);
  std::string missing;  // the first sprite that could not be loaded
};

// The canvas sort orders, bottom to top. The world is drawn under every canvas.
// The top bar's coin counter, in reference pixels from the screen's top right corner: the
// counter's builder places it so, and the trade table keeps the robot's head clear of it.
namespace top_bar {
inline constexpr float kMargin = 40.0f;
inline constexpr float kCoinWidth = 340.0f;
inline constexpr float kCoinHeight = 110.0f;
}  // namespace top_bar

namespace layers {
inline constexpr int kScreens = 10;     // menu, trade shelf, pop shelf
inline constexpr int kCoins = 20;       // coin counter and home button
inline constexpr int kPanels = 30;      // win and lose panels
inline constexpr int kCoinsUp = 32;     // the coin counter while it counts up
inline constexpr int kCoinFly = 34;     // coins flying into the counter
inline constexpr int kPopUps = 40;      // pop-ups, the rating prompt
inline constexpr int kNotices = 45;     // self-hiding notices
inline constexpr int kConsent = 50;     // the consent screen
inline constexpr int kFade = 60;        // the fade to black
inline constexpr int kTutorial = 55;    // the tutorial finger
inline constexpr int kSaveNotice = 58;  // that saving fails: over every screen, under the fade
}  // namespace layers

// The colours at the sides of the screens, for the letterbox bars beside them on a wider
// screen: the backdrop of the menu and the trade table at its middle height, and the pop
// screen's plain cream.
inline constexpr engine::Color kBackdropEdge = engine::Color::Hex(0xefe6ff);
inline constexpr engine::Color kPopScreenEdge = engine::Color::Hex(0xfdf1e6);

}  // namespace toyswap

#pragma once

// The parts of the authored scene, one builder per screen or group of objects. GameScene
// runs them in this order inside one build scope (a test rig runs the managers and the
// parts its screen stands on, in the same order); each sets the fields of the managers
// that refer to what it builds.
namespace toyswap {

struct SceneContext;

void BuildManagers(SceneContext& ctx);     // GameScene.cpp: the singletons, the camera
void BuildSounds(SceneContext& ctx);       // Sounds.cpp: the clips and the music
void BuildEffects(SceneContext& ctx);      // Effects.cpp: stars burst, pop sparkle
void BuildTradeTable(SceneContext& ctx);   // TradeTableScene.cpp: the table in the world
void BuildTradeShelf(SceneContext& ctx);   // TradeShelfScene.cpp: GameCanvas, tabs, shelf
void BuildPopScreen(SceneContext& ctx);    // PopScreenScene.cpp: PopCanvas, its shelf, boards
void BuildCoinsCanvas(SceneContext& ctx);  // Screens.cpp: coin counter, home button
void BuildMainMenu(SceneContext& ctx);     // Screens.cpp
void BuildPanels(SceneContext& ctx);       // PanelsScene.cpp: win, lose, pop-ups, notices
void BuildPrompts(SceneContext& ctx);      // PromptsScene.cpp: the rating prompt, its entry
void BuildConsent(SceneContext& ctx);      // Screens.cpp
void BuildFade(SceneContext& ctx);         // Screens.cpp
void BuildLiveliness(SceneContext& ctx);   // Liveliness.cpp, last: button animations, analytics

}  // namespace toyswap

// ClickResize: every press plays "Click" and every click punches the scale from the rest
// size, so fast clicks end at the rest size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FxTestScene.h"
#include "game/fx/ClickResize.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "scene/SceneParts.h"
#include "support/game/BuiltScene.h"

namespace toyswap {
namespace {

using testing_support::BuiltScene;

TEST(ClickResize, FastClicksEachClickAndPunchAndEndAtTheRestSize) {
  // The game's audio manager and sounds, and a button of the test's own.
  BuiltScene::Options sounds;
  sounds.parts = {BuildSounds};
  BuiltScene game(std::move(sounds));
  engine::Scene& s = game.GetScene();
  engine::Button* button = nullptr;
  const engine::Vec3 rest{0.8f, 0.8f, 1.0f};  // the scene's scale, not the unit one
  {
    engine::Scene::BuildScope build(s);
    engine::RectTransform* rect = fx_testing::Element(s, fx_testing::Canvas(s), "Button");
    rect->Object()->AddComponent<engine::Image>();
    button = rect->Object()->AddComponent<engine::Button>();
    rect->Object()->AddComponent<ClickResize>();
    rect->Object()->SetLocalScale(rest);
  }
  game.Frames(1);
  engine::GameObject* o = button->Object();
  for (int click = 0; click < 3; ++click) {
    const engine::Vec3 before = o->LocalScale();
    button->OnPress.Invoke();
    EXPECT_EQ(o->LocalScale(), before) << "the press only sounds";
    button->OnClick.Invoke();
    // A click in the middle of a punch starts again from the rest size.
    EXPECT_EQ(o->LocalScale(), rest) << click;
    game.Frames(3);
    EXPECT_NE(o->LocalScale(), rest) << click;
  }
  EXPECT_LE(fx_testing::LiveTweens(s), 1u);
  game.Wait(0.2);
  EXPECT_EQ(o->LocalScale(), rest);
  EXPECT_EQ(fx_testing::LiveTweens(s), 0u);
  std::vector<std::string> heard;
  for (const engine::PlayedShot& shot : s.Get<engine::AudioSystem>().Recording()->Shots())
    heard.push_back(shot.Clip);
  EXPECT_EQ(heard, (std::vector<std::string>{"Click", "Click", "Click"}));
}

}  // namespace
}  // namespace toyswap

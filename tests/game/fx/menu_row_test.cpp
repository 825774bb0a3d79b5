// The menu's bottom row closes ranks when the rating entry goes, and opens again if it
// comes back; the row's members keep their height and size.
#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "scene/SceneParts.h"
#include "support/game/BuiltScene.h"

namespace toyswap {
namespace {

using testing_support::BuiltScene;

TEST(MenuRow, TheRowClosesRanksWhenTheRatingEntryGoes) {
  BuiltScene::Options o;
  o.parts = {BuildSounds, BuildMainMenu};
  BuiltScene game(std::move(o));
  engine::GameObject* menu = game.GetScene().Find("MainMenuCanvas");
  menu->SetActive(true);
  game.Frames(1);
  const auto x = [menu](const char* name) {
    return menu->FindChild(name)->GetComponent<engine::RectTransform>()->AnchoredPosition().x;
  };
  // As built: the rating entry in the middle, 60 px clear of each switch.
  EXPECT_FLOAT_EQ(x("MusicButton"), -330.0f);
  EXPECT_FLOAT_EQ(x("RateButton"), 0.0f);
  EXPECT_FLOAT_EQ(x("EffectsButton"), 330.0f);
  const float y =
      menu->FindChild("MusicButton")->GetComponent<engine::RectTransform>()->AnchoredPosition().y;

  menu->FindChild("RateButton")->SetActive(false);
  game.Wait(0.4);
  EXPECT_FLOAT_EQ(x("MusicButton"), -110.0f);
  EXPECT_FLOAT_EQ(x("EffectsButton"), 110.0f);
  EXPECT_FLOAT_EQ(
      menu->FindChild("MusicButton")->GetComponent<engine::RectTransform>()->AnchoredPosition().y,
      y);

  menu->FindChild("RateButton")->SetActive(true);
  game.Wait(0.4);
  EXPECT_FLOAT_EQ(x("MusicButton"), -330.0f);
  EXPECT_FLOAT_EQ(x("EffectsButton"), 330.0f);
}

}  // namespace
}  // namespace toyswap

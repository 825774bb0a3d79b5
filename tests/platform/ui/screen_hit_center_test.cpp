#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/ScreenHitCenter.h"

namespace {

using engine::Vec2;

TEST(ScreenHitCenter, FindsWhereToTouchUiAndWorldObjects) {
  engine::Scene scene;
  engine::GameObject* canvas = ui_test::MakeCanvas(scene, "Canvas");
  engine::RectTransform* button = ui_test::MakeRect(scene, "Home", canvas, {100, 1800}, {120, 120});
  button->SetPivot({0, 0});  // the centre is what counts, not the pivot
  EXPECT_EQ(engine::ScreenHitCenter(button->Object()), (Vec2{160, 1860}));

  // A table button: its collider's centre through the camera (192 px to the unit).
  engine::GameObject* accept = scene.CreateObject("UserAccept");
  accept->SetPosition({1.5f, -0.5f, 0});
  accept->AddComponent<engine::BoxCollider2D>()->Offset = {0, 0.25f};
  EXPECT_EQ(engine::ScreenHitCenter(accept), (Vec2{540 + 288, 960 - 48}));
  // A sprite without a collider: its object's position.
  engine::GameObject* toy = scene.CreateObject("Toy");
  toy->SetPosition({-1, 2, 0});
  toy->AddComponent<engine::SpriteRenderer>();
  EXPECT_EQ(engine::ScreenHitCenter(toy), (Vec2{540 - 192, 960 + 384}));
  // On a taller screen the world is centred on the taller screen.
  scene.Get<engine::Screen>().SetOutputSize(1080, 2340);
  EXPECT_EQ(engine::ScreenHitCenter(toy), (Vec2{540 - 192, 1170 + 384}));

  // Nothing to touch: gone, hidden, or nothing to hit.
  toy->SetActive(false);
  EXPECT_FALSE(engine::ScreenHitCenter(toy));
  EXPECT_FALSE(engine::ScreenHitCenter(scene.CreateObject("Empty")));
  EXPECT_FALSE(engine::ScreenHitCenter(nullptr));
}

}  // namespace

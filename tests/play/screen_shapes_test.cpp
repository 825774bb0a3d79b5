// The trade screen at the shapes of phones and tablets (9:16, 9:19.5, 9:20, and 3:4 and
// 2:3, which show the 9:16 reference between side bars): the table's rim stands below the
// top bar and the robot's head between its ends, the table's foot goes behind the shelf's tabs
// while the player's buttons stay above them, and the backdrop covers the whole screen.
#include <gtest/gtest.h>

#include "game/trade/TableLayout.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"
#include "support/game/GameFixture.h"

namespace toyswap {
namespace {

using testing_support::GameFixture;

// The screen height of a point `dy` above an object's middle, in its own (scaled) units.
float ScreenY(GameFixture& game, const engine::GameObject* o, float dy) {
  const engine::Vec3 at = o->Position() + engine::Vec3{0, dy * o->LossyScale().y, 0};
  return game.GetScene().Get<engine::Camera>().WorldToScreen(at).y;
}

TEST(ScreenShapes, TheTradeTableFitsBetweenTheTopBarAndTheShelf) {
  const struct {
    int width, height;
  } shapes[] = {{1080, 1920}, {1080, 2340}, {1080, 2400}, {1440, 1920}, {1280, 1920}};
  GameFixture game;
  game.AcceptConsent();
  game.Tap("TradeModeButton");
  game.Wait(1.0);
  for (const auto& shape : shapes) {
    SCOPED_TRACE(testing::Message() << shape.width << "x" << shape.height);
    engine::Screen& screen = game.GetScene().Get<engine::Screen>();
    screen.SetOutputSize(shape.width, shape.height);
    game.Frames(2);
    const float top = screen.ReferenceSize().y;
    const float barBottom =
        game.Find("CoinCounter")->GetComponent<engine::RectTransform>()->ScreenRect().min.y;
    // The far rim clears the bar; the robot's head rises between the bar's ends and stays
    // on the screen.
    EXPECT_LE(ScreenY(game, game.Find("TradeTable/TableTop"), 3.13f), barBottom);
    const engine::GameObject* robot = game.Find("TradeTable/Robot");
    EXPECT_LE(ScreenY(game, robot, table_layout::kRobotSize.y * 0.5f), top);
    const float coinLeft =
        game.Find("CoinCounter")->GetComponent<engine::RectTransform>()->ScreenRect().min.x;
    const float homeRight =
        game.Find("HomeBtn")->GetComponent<engine::RectTransform>()->ScreenRect().max.x;
    const engine::Camera& camera = game.GetScene().Get<engine::Camera>();
    const float half = table_layout::kRobotSize.x * 0.5f * robot->LossyScale().x;
    if (ScreenY(game, robot, table_layout::kRobotSize.y * 0.5f) > barBottom) {
      EXPECT_GT(camera.WorldToScreen(robot->Position() - engine::Vec3{half, 0, 0}).x, homeRight);
      EXPECT_LT(camera.WorldToScreen(robot->Position() + engine::Vec3{half, 0, 0}).x, coinLeft);
    }
    const float tabTop =
        game.Find("PopTab")->GetComponent<engine::RectTransform>()->ScreenRect().max.y;
    EXPECT_LT(ScreenY(game, game.Find("TradeTable/TableTop"), -3.23f), tabTop);
    EXPECT_GT(ScreenY(game, game.Find("UserAdd"), -0.52f), tabTop);
    // The backdrop reaches past both edges of the screen.
    const engine::GameObject* backdrop = game.Find("TradeTable/Backdrop");
    EXPECT_GE(ScreenY(game, backdrop, 12.27f * 0.5f), top);
    EXPECT_LE(ScreenY(game, backdrop, -12.27f * 0.5f), 0.0f);
  }
}

}  // namespace
}  // namespace toyswap

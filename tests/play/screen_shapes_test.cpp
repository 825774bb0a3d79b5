// The trade screen at the shapes of phones and tablets (9:16, 9:19.5, 9:20, and 3:4 and
// 2:3, which show the 9:16 reference between side bars): the table's rim stands below the
// top bar and the robot's head between its ends, the table's foot goes behind the shelf's
// tabs while the player's buttons stay above them, and the backdrop covers the whole
// screen. On a phone with a notch and a home bar every control keeps out of both, while the
// backdrops still reach the screen's edges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/trade/ClickedSpriteButton.h"
#include "game/trade/TableLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenHitCenter.h"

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
    engine::SafeInsets insets;
  } shapes[] = {{1080, 1920, {}},           {1080, 2340, {}}, {1080, 2400, {}},
                {1440, 1920, {}},           {1280, 1920, {}}, {1170, 2532, {141, 0, 102, 0}},
                {720, 1280, {72, 0, 48, 0}}};
  GameFixture game;
  game.AcceptConsent();
  game.Tap("TradeModeButton");
  game.Wait(1.0);
  for (const auto& shape : shapes) {
    SCOPED_TRACE(testing::Message() << shape.width << "x" << shape.height << " insets "
                                    << shape.insets.top << "," << shape.insets.bottom);
    engine::Screen& screen = game.GetScene().Get<engine::Screen>();
    screen.SetOutputSize(shape.width, shape.height);
    screen.SetSafeInsets(shape.insets);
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

// Every control of a screen, by its name and its rectangle on the screen: the UI's buttons
// by their rectangles, the table's buttons by where a finger touches them.
struct Control {
  std::string name;
  float bottom, top;
};
std::vector<Control> ControlsOnScreen(engine::Scene& scene) {
  std::vector<Control> out;
  scene.ForEachObject([&](engine::GameObject* o) {
    if (o->IsDestroyed() || !o->ActiveInHierarchy()) return;
    if (o->GetComponent<engine::Button>()) {
      const auto* rt = o->GetComponent<engine::RectTransform>();
      const engine::Rect r = rt->ScreenRect();
      // A control scaled to nothing (hidden until its screen plays it in) is not there.
      if (r.Width() > 1.0f && r.Height() > 1.0f) out.push_back({o->Name(), r.min.y, r.max.y});
    } else if (o->GetComponent<ClickedSpriteButton>()) {
      if (const auto at = engine::ScreenHitCenter(o)) out.push_back({o->Name(), at->y, at->y});
    }
  });
  return out;
}

TEST(ScreenShapes, EveryControlKeepsOutOfTheNotchAndTheHomeBar) {
  GameFixture game;
  engine::Screen& screen = game.GetScene().Get<engine::Screen>();
  // A 390 x 844 phone at three device pixels a point: a 47-point notch and a 34-point bar.
  screen.SetOutputSize(1170, 2532);
  screen.SetSafeInsets({141, 0, 102, 0});
  const engine::Rect safe = screen.SafeArea();
  ASSERT_NEAR(safe.max.y, screen.ReferenceSize().y - 141.0f / 1170.0f * 1080.0f, 0.5f);
  ASSERT_NEAR(safe.min.y, 102.0f / 1170.0f * 1080.0f, 0.5f);
  const auto check = [&](const char* where, std::size_t atLeast) {
    SCOPED_TRACE(where);
    game.Frames(2);
    const std::vector<Control> controls = ControlsOnScreen(game.GetScene());
    EXPECT_GE(controls.size(), atLeast);
    for (const Control& c : controls) {
      EXPECT_GE(c.bottom, safe.min.y - 0.5f) << c.name;
      EXPECT_LE(c.top, safe.max.y + 0.5f) << c.name;
    }
  };
  const auto coversScreen = [&](const char* path) {
    const engine::Rect r = game.Find(path)->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_LE(r.min.y, 0.5f) << path;
    EXPECT_GE(r.max.y, screen.ReferenceSize().y - 0.5f) << path;
  };
  check("consent", 2);
  coversScreen("ConsentCanvas/Background");
  game.AcceptConsent();
  check("menu", 5);
  coversScreen("MainMenuCanvas/Backdrop");
  game.Tap("TradeModeButton");
  game.Wait(1.5);
  check("trade", 8);
  game.Tap("HomeBtn");
  game.Wait(1.5);
  game.Tap("PopModeButton");
  game.Wait(1.5);
  check("pop", 4);
}

}  // namespace
}  // namespace toyswap

#include <gtest/gtest.h>

#include <cmath>

#include "UiTestScene.h"
#include "platform/input/EventSystem.h"
#include "platform/input/PointerDevice.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/ScrollView.h"
#include "support/HeadlessGame.h"

namespace {

using engine::GameObject;
using engine::PointerEvent;
using engine::RectTransform;
using engine::ScrollView;
using engine::Vec2;

// A shelf button's drag handler as the game has it: sideways drags go to the ancestors.
class PassSidewaysDrags : public engine::Component,
                          public engine::IBeginDragHandler,
                          public engine::IDragHandler,
                          public engine::IEndDragHandler {
 public:
  void OnBeginDrag(const PointerEvent& e) override {
    engine::EventSystem::PassToAncestors(this, e, &engine::IBeginDragHandler::OnBeginDrag);
  }
  void OnDrag(const PointerEvent& e) override {
    engine::EventSystem::PassToAncestors(this, e, &engine::IDragHandler::OnDrag);
  }
  void OnEndDrag(const PointerEvent& e) override {
    engine::EventSystem::PassToAncestors(this, e, &engine::IEndDragHandler::OnEndDrag);
  }
};

// A shelf along the bottom: a 1000-wide viewport at x 40..1040 holding ten 180-wide buttons
// 20 apart with 10 of padding each side (content 10 + 10 * 180 + 9 * 20 + 10 = 2000 wide).
struct Shelf {
  explicit Shelf(engine::Scene& scene, int items = 10) {
    GameObject* canvas = ui_test::MakeCanvas(scene, "Canvas");
    RectTransform* root = ui_test::MakeRect(scene, "Scroller", canvas, {540, 150}, {1000, 300});
    view = root->Object()->AddComponent<ScrollView>();
    viewport = ui_test::MakeRect(scene, "Viewport", root->Object(), {}, {});
    viewport->SetAnchors({0, 0}, {1, 1});
    viewport->SetOffsets({0, 0}, {0, 0});
    viewport->Object()->AddComponent<engine::Image>();
    content = ui_test::MakeRect(scene, "Content", viewport->Object(), {}, {0, 300});
    content->SetPivot({0, 0});
    auto* group = content->Object()->AddComponent<engine::HorizontalLayoutGroup>();
    group->Spacing = 20;
    group->PaddingLeft = group->PaddingRight = 10;
    for (int i = 0; i < items; ++i) {
      auto* item = ui_test::MakeImage(scene, "Item", content->Object(), {}, {180, 240});
      buttons.push_back(item->Object()->AddComponent<engine::Button>());
      item->Object()->AddComponent<PassSidewaysDrags>();
    }
    view->SetViewport(viewport);
    view->SetContent(content);
  }
  float ContentLeft() const { return content->ScreenRect().min.x; }

  ScrollView* view;
  RectTransform* viewport;
  RectTransform* content;
  std::vector<engine::Button*> buttons;
};

TEST(ScrollView, NormalizedPositionRunsFromTheLeftEdgeToTheRightEdge) {
  engine::Scene scene;
  Shelf shelf(scene);
  struct Case {
    float set;
    float left;  // the content's left edge on the screen
    float reads;
  };
  const Case cases[] = {
      {0.0f, 40.0f, 0.0f},
      {1.0f, 40.0f - 1000.0f, 1.0f},
      {0.25f, 40.0f - 250.0f, 0.25f},
      {1.7f, 40.0f - 1000.0f, 1.0f},  // clamped
      {-3.0f, 40.0f, 0.0f},
      {NAN, 40.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    shelf.view->SetHorizontalNormalizedPosition(c.set);
    EXPECT_FLOAT_EQ(shelf.ContentLeft(), c.left);
    EXPECT_FLOAT_EQ(shelf.view->HorizontalNormalizedPosition(), c.reads);
  }
  EXPECT_EQ(shelf.content->Size().x, 2000.0f);

  // Content that fits rests on the left edge and reads 0.
  engine::Scene small;
  Shelf few(small, 3);
  few.view->SetHorizontalNormalizedPosition(0.8f);
  EXPECT_FLOAT_EQ(few.ContentLeft(), 40.0f);
  EXPECT_FLOAT_EQ(few.view->HorizontalNormalizedPosition(), 0.0f);
}

TEST(ScrollView, ADragHandedOnByAButtonScrollsTheContentAndCancelsTheClick) {
  testing_support::HeadlessGame game;
  engine::Scene& scene = game.GetScene();
  Shelf shelf(scene);
  shelf.view->Inertia = false;
  shelf.view->SetHorizontalNormalizedPosition(0.5f);
  int clicks = 0;
  for (engine::Button* b : shelf.buttons)
    b->OnClick.Add([&] { ++clicks; });
  auto& pointer = scene.Get<engine::PointerDevice>();
  const float start = shelf.ContentLeft();

  // Press on a button, drag 300 px to the left in steps, let go.
  Vec2 at{440, 150};  // on a button, not in a gap
  pointer.PushDown(at);
  game.Frames(1);
  for (int i = 0; i < 10; ++i) {
    at.x -= 30;
    pointer.PushMove(at);
    game.Frames(1);
  }
  EXPECT_TRUE(shelf.view->IsDragging());
  pointer.PushUp(at);
  game.Frames(1);
  EXPECT_FALSE(shelf.view->IsDragging());
  // The content follows the finger from where the drag began (the first drag event carries its
  // whole movement).
  EXPECT_FLOAT_EQ(shelf.ContentLeft(), start - 300.0f);
  EXPECT_NEAR(shelf.view->HorizontalNormalizedPosition(), 0.5f + 300.0f / 1000.0f, 1e-5f);
  EXPECT_EQ(clicks, 0);
  // A plain tap on a button still clicks it.
  pointer.PushDown({540, 150});
  pointer.PushUp({540, 150});
  game.Frames(1);
  EXPECT_EQ(clicks, 1);
}

// Drives the scroll view's handlers directly with a drag of `dx` per frame.
void Drag(testing_support::HeadlessGame& game, ScrollView* view, float dx, int frames) {
  PointerEvent e;
  view->OnBeginDrag(e);
  for (int i = 0; i < frames; ++i) {
    e.delta = {dx, 0};
    view->OnDrag(e);
    game.Frames(1);
  }
  view->OnEndDrag(e);
}

TEST(ScrollView, CoastsAfterAFlingAndSpringsBackFromPastAnEnd) {
  testing_support::HeadlessGame game;
  Shelf shelf(game.GetScene());
  shelf.view->SetHorizontalNormalizedPosition(0.5f);

  // A fling to the left keeps going after the release, slows down and stops.
  Drag(game, shelf.view, -20.0f, 5);
  const float released = shelf.ContentLeft();
  EXPECT_LT(shelf.view->Velocity(), -500.0f);
  game.Frames(1);
  EXPECT_LT(shelf.ContentLeft(), released);
  game.Wait(5.0);
  EXPECT_EQ(shelf.view->Velocity(), 0.0f);
  const float rest = shelf.ContentLeft();
  game.Frames(5);
  EXPECT_EQ(shelf.ContentLeft(), rest);

  // Pulled 400 px past the left end it shows less than the pull, and springs back.
  shelf.view->SetHorizontalNormalizedPosition(0.0f);
  shelf.view->Inertia = false;
  Drag(game, shelf.view, 40.0f, 10);
  const float pulled = shelf.ContentLeft() - 40.0f;
  EXPECT_GT(pulled, 50.0f);
  EXPECT_LT(pulled, 400.0f);
  EXPECT_LT(shelf.view->HorizontalNormalizedPosition(), 0.0f);
  game.Wait(1.0);
  EXPECT_FLOAT_EQ(shelf.ContentLeft(), 40.0f);
  EXPECT_FLOAT_EQ(shelf.view->HorizontalNormalizedPosition(), 0.0f);

  // Without the elastic edge the content stops at the end.
  shelf.view->Elastic = false;
  Drag(game, shelf.view, 40.0f, 10);
  EXPECT_FLOAT_EQ(shelf.ContentLeft(), 40.0f);
}

}  // namespace

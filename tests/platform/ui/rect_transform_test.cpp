#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/render/Screen.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/UiLayout.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vec2;
using engine::Vec3;

TEST(RectTransform, PlacesByAnchorsAndPivotInScreenPixels) {
  engine::Scene scene;
  engine::GameObject* canvas = ui_test::MakeCanvas(scene, "Canvas");
  EXPECT_EQ(canvas->GetComponent<RectTransform>()->ScreenRect(), (Rect{{0, 0}, {1080, 1920}}));

  // A 200 x 100 element anchored to the top-right corner, pivot on its own top-right.
  RectTransform* corner = ui_test::MakeRect(scene, "Corner", canvas, {}, {200, 100});
  corner->SetAnchors({1, 1}, {1, 1});
  corner->SetPivot({1, 1});
  corner->SetAnchoredPosition({-20, -30});
  EXPECT_EQ(corner->ScreenRect(), (Rect{{860, 1790}, {1060, 1890}}));
  // Its world position is its pivot's screen position.
  EXPECT_EQ(corner->Object()->Position(), (Vec3{1060, 1890, 0}));

  // Stretched across the bottom with a margin of 10, 300 high.
  RectTransform* band = ui_test::MakeRect(scene, "Band", canvas, {}, {});
  band->SetAnchors({0, 0}, {1, 0});
  band->SetPivot({0.5f, 0});
  band->SetOffsets({10, 0}, {-10, 300});
  EXPECT_EQ(band->ScreenRect(), (Rect{{10, 0}, {1070, 300}}));
  EXPECT_EQ(band->Size(), (Vec2{1060, 300}));

  // A child centred in the band, scaled twice and turned a quarter: its bounds turn too.
  RectTransform* child = ui_test::MakeRect(scene, "Child", band->Object(), {}, {100, 50});
  child->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  child->Object()->SetLocalScale({2, 2, 1});
  child->Object()->SetLocalEuler({0, 0, 90});
  const Rect r = child->ScreenRect();
  EXPECT_NEAR(r.min.x, 540 - 50, 1e-3);
  EXPECT_NEAR(r.max.x, 540 + 50, 1e-3);
  EXPECT_NEAR(r.min.y, 150 - 100, 1e-3);
  EXPECT_NEAR(r.max.y, 150 + 100, 1e-3);
  EXPECT_TRUE(child->ContainsScreenPoint({540 + 40, 150 + 90}));
  EXPECT_FALSE(child->ContainsScreenPoint({540 + 60, 150}));
}

TEST(RectTransform, ReadsBackDirectMovesAndFollowsItsParentsSize) {
  engine::Scene scene;
  engine::GameObject* canvas = ui_test::MakeCanvas(scene, "Canvas");
  RectTransform* top = ui_test::MakeRect(scene, "TopBar", canvas, {}, {1080, 100});
  top->SetAnchors({0.5f, 1}, {0.5f, 1});
  top->SetPivot({0.5f, 1});
  top->SetAnchoredPosition({0, 0});
  EXPECT_EQ(top->ScreenRect().max.y, 1920.0f);

  // Moving the object itself (a drag setting its world position) is its new placement.
  top->Object()->SetPosition({600, 1800, 10});
  EXPECT_EQ(top->AnchoredPosition(), (Vec2{60, -120}));

  // On a taller screen the bar stays on the top edge.
  scene.Get<engine::Screen>().SetOutputSize(1080, 2340);
  engine::RefreshUiTree(canvas);
  EXPECT_EQ(top->ScreenRect().max.y, 2340.0f - 120.0f);
  EXPECT_EQ(top->Object()->LocalPosition().z, 10.0f);
}

// Sizes are kept between changes: every change that sizes a rectangle reaches the
// rectangles below it, asked in between or not.
TEST(RectTransform, KeptSizesFollowEveryChangeAbove) {
  engine::Scene scene;
  engine::GameObject* canvas = ui_test::MakeCanvas(scene, "Canvas");
  RectTransform* panel = ui_test::MakeRect(scene, "Panel", canvas, {540, 960}, {400, 200});
  RectTransform* fill = ui_test::MakeRect(scene, "Fill", panel->Object(), {}, {});
  fill->SetAnchors({0, 0}, {1, 1});
  fill->SetSizeDelta({-20, -20});
  RectTransform* inner = ui_test::MakeRect(scene, "Inner", fill->Object(), {}, {});
  inner->SetAnchors({0, 0}, {0.5f, 1});
  inner->SetSizeDelta({0, 0});
  EXPECT_EQ(inner->Size(), (Vec2{190, 180}));

  panel->SetSizeDelta({600, 200});  // two levels up
  EXPECT_EQ(inner->Size(), (Vec2{290, 180}));
  fill->SetAnchors({0, 0}, {0.5f, 1});  // the middle, never asked since
  EXPECT_EQ(inner->Size(), (Vec2{140, 180}));
  fill->SetOffsets({0, 0}, {0, 0});
  EXPECT_EQ(inner->Size(), (Vec2{150, 200}));

  // Under another parent, and as a screen root of its own once it is a canvas off the UI.
  RectTransform* other = ui_test::MakeRect(scene, "Other", canvas, {540, 960}, {1000, 40});
  fill->Object()->SetParent(other->Object(), false);
  EXPECT_EQ(inner->Size(), (Vec2{250, 40}));
  fill->Object()->SetParent(nullptr, false);
  fill->Object()->AddComponent<engine::Canvas>();
  EXPECT_TRUE(fill->IsScreenRoot());
  EXPECT_EQ(inner->Size(), (Vec2{540, 1920}));
  // A taller screen (9:19.5) makes the screen canvas taller.
  scene.Get<engine::Screen>().SetOutputSize(1080, 2340);
  EXPECT_EQ(inner->Size(), (Vec2{540, 2340}));
  scene.Destroy(fill->Object()->GetComponent<engine::Canvas>());
  EXPECT_FALSE(fill->IsScreenRoot());
}

TEST(HorizontalLayoutGroup, LaysChildrenOutLeftToRightAndSizesTheContent) {
  engine::Scene scene;
  engine::GameObject* canvas = ui_test::MakeCanvas(scene, "Canvas");
  RectTransform* content = ui_test::MakeRect(scene, "Content", canvas, {}, {0, 200});
  content->SetPivot({0, 0});
  content->SetAnchoredPosition({100, 50});
  auto* group = content->Object()->AddComponent<engine::HorizontalLayoutGroup>();
  group->Spacing = 20;
  group->PaddingLeft = 10;
  group->PaddingRight = 30;

  const float widths[] = {100, 150, 80};
  RectTransform* kids[3];
  for (int i = 0; i < 3; ++i)
    kids[i] = ui_test::MakeRect(scene, "Item", content->Object(), {}, {widths[i], 60});
  kids[1]->Object()->SetLocalScale({1.5f, 1.5f, 1});  // a punch does not move neighbours
  group->Apply();
  EXPECT_EQ(content->Size().x, 10 + 100 + 20 + 150 + 20 + 80 + 30);
  EXPECT_EQ(kids[0]->Object()->LocalPosition(), (Vec3{10 + 50, 100, 0}));
  EXPECT_EQ(kids[1]->Object()->LocalPosition(), (Vec3{130 + 75, 100, 0}));
  EXPECT_EQ(kids[2]->Object()->LocalPosition(), (Vec3{300 + 40, 100, 0}));
  EXPECT_EQ(kids[2]->ScreenRect(), (Rect{{100 + 300, 50 + 70}, {100 + 380, 50 + 130}}));

  // An inactive child and a destroyed one take no place.
  kids[0]->Object()->SetActive(false);
  scene.Destroy(kids[2]->Object());
  group->Apply();
  EXPECT_EQ(content->Size().x, 10 + 150 + 30);
  EXPECT_EQ(kids[1]->Object()->LocalPosition().x, 10 + 75);
}

}  // namespace

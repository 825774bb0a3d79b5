#include <gtest/gtest.h>

#include <vector>

#include "UiTestScene.h"
#include "platform/input/EventSystem.h"
#include "platform/input/PointerDevice.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/WorldHitProvider.h"
#include "platform/ui/UiRaycaster.h"
#include "support/HeadlessGame.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using ui_test::Recorder;

// A backdrop, a panel on it, and a pop-up on a canvas above, all over a world collider.
struct Layers {
  explicit Layers(engine::Scene& scene) {
    GameObject* below = ui_test::MakeCanvas(scene, "Below", 0);
    GameObject* above = ui_test::MakeCanvas(scene, "Above", 5);
    // The canvas made later in the hierarchy but lower in sort order is still below.
    scene.Roots().front()->SetSiblingIndex(1);
    backdrop = ui_test::MakeImage(scene, "Backdrop", below, {540, 960}, {1080, 1920});
    panel = ui_test::MakeImage(scene, "Panel", below, {540, 960}, {400, 400});
    label = ui_test::MakeImage(scene, "Label", panel->Object(), {200, 200}, {100, 100});
    popup = ui_test::MakeImage(scene, "Popup", above, {540, 960}, {200, 200});
    table = scene.CreateObject("Table");
    table->AddComponent<engine::BoxCollider2D>()->Size = {5, 9};
    for (GameObject* o : {backdrop->Object(), panel->Object(), popup->Object(), table})
      recorders.push_back(o->AddComponent<Recorder>());
    scene.Get<engine::WorldHitProvider>();
  }
  engine::Image* backdrop;
  engine::Image* panel;
  engine::Image* label;
  engine::Image* popup;
  GameObject* table;
  std::vector<Recorder*> recorders;  // backdrop, panel, popup, table
};

std::vector<std::string> HitNames(engine::Scene& scene, Vec2 at) {
  std::vector<GameObject*> hits;
  scene.Get<engine::UiRaycaster>().Collect(at, hits);
  std::vector<std::string> names;
  for (GameObject* o : hits)
    names.push_back(o->Name());
  return names;
}

using Names = std::vector<std::string>;

TEST(UiRaycaster, ListsHitsTopmostFirst) {
  engine::Scene scene;
  Layers l(scene);
  EXPECT_EQ(HitNames(scene, {540, 960}), (Names{"Popup", "Label", "Panel", "Backdrop"}));
  EXPECT_EQ(HitNames(scene, {540 + 150, 960}), (Names{"Panel", "Backdrop"}));
  EXPECT_EQ(HitNames(scene, {10, 10}), (Names{"Backdrop"}));

  // What does not catch touches: raycast target off, disabled, inactive, scaled to nothing.
  l.popup->SetRaycastTarget(false);
  l.label->SetEnabled(false);
  EXPECT_EQ(HitNames(scene, {540, 960}), (Names{"Panel", "Backdrop"}));
  l.panel->Object()->SetLocalScale({0, 0, 1});
  EXPECT_EQ(HitNames(scene, {540, 960}), (Names{"Backdrop"}));
  l.backdrop->Object()->SetActive(false);
  EXPECT_TRUE(HitNames(scene, {540, 960}).empty());
}

TEST(UiRaycaster, AMaskHidesWhatLiesOutsideIt) {
  engine::Scene scene;
  GameObject* canvas = ui_test::MakeCanvas(scene, "Canvas");
  engine::Image* viewport = ui_test::MakeImage(scene, "Viewport", canvas, {540, 200}, {600, 200});
  viewport->Object()->AddComponent<engine::RectMask>();
  // Half inside the viewport's right edge, half outside.
  ui_test::MakeImage(scene, "Item", viewport->Object(), {600, 100}, {200, 100});
  EXPECT_EQ(HitNames(scene, {540 + 250, 200}), (Names{"Item", "Viewport"}));
  EXPECT_TRUE(HitNames(scene, {540 + 350, 200}).empty());
}

TEST(UiRaycaster, TheEventSystemPressesTheTopmostAndPassesThroughWhatIsSwitchedOff) {
  testing_support::HeadlessGame game;
  engine::Scene& scene = game.GetScene();
  Layers l(scene);
  auto& pointer = scene.Get<engine::PointerDevice>();
  const auto tap = [&](Vec2 at) {
    pointer.PushDown(at);
    pointer.PushUp(at);
    game.Frames(1);
  };
  const auto counts = [&] {
    std::vector<int> downs;
    for (Recorder* r : l.recorders)
      downs.push_back(r->downs);
    return downs;
  };

  tap({540, 960});
  EXPECT_EQ(counts(), (std::vector<int>{0, 0, 1, 0}));
  EXPECT_EQ(l.recorders[2]->clicks, 1);
  l.popup->SetRaycastTarget(false);
  tap({540, 960});
  EXPECT_EQ(counts(), (std::vector<int>{0, 1, 1, 0}));
  // With the UI switched off the press reaches the table's collider.
  l.panel->SetRaycastTarget(false);
  l.label->SetRaycastTarget(false);
  l.backdrop->SetRaycastTarget(false);
  tap({540, 960});
  EXPECT_EQ(counts(), (std::vector<int>{0, 1, 1, 1}));
}

// The canvases are kept in a list as they come and go; their order follows every change of
// sort order, activity and place in the hierarchy.
TEST(CanvasOrder, FollowsSortOrderActivityAndHierarchy) {
  testing_support::HeadlessGame game;
  engine::Scene& scene = game.GetScene();
  GameObject* a = ui_test::MakeCanvas(scene, "A", 0);
  GameObject* b = ui_test::MakeCanvas(scene, "B", 0);
  GameObject* holder = scene.CreateObject("Holder");
  GameObject* c = ui_test::MakeCanvas(scene, "C", 0);
  c->SetParent(holder);
  GameObject* nested = ui_test::MakeCanvas(scene, "Nested", 0);
  nested->SetParent(b);
  std::vector<engine::Canvas*> order;
  const auto names = [&] {
    engine::Canvas::CollectInDrawOrder(scene, order);
    std::string out;
    for (const engine::Canvas* canvas : order)
      out += canvas->Object()->Name() + " ";
    return out;
  };
  EXPECT_EQ(names(), "A B Nested C ");  // ties in hierarchy order, parents first
  holder->SetSiblingIndex(0);
  EXPECT_EQ(names(), "C A B Nested ");
  a->GetComponent<engine::Canvas>()->SetSortOrder(-1);
  nested->GetComponent<engine::Canvas>()->SetSortOrder(3);
  EXPECT_EQ(names(), "A C B Nested ");
  b->SetActive(false);  // takes its nested canvas with it
  EXPECT_EQ(names(), "A C ");
  b->SetActive(true);
  scene.Destroy(holder);
  scene.Destroy(a->GetComponent<engine::Canvas>());
  EXPECT_EQ(names(), "B Nested ");
  game.Frames(1);
  GameObject* late = ui_test::MakeCanvas(scene, "Late", 0);
  late->SetSiblingIndex(0);
  EXPECT_EQ(names(), "Late B Nested ");
}

}  // namespace

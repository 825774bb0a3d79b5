/*
 * Runs 2D colliders in a headless scene, from plain geometry up to pointer input. The first tests
 * place shapes and ask them about points and bounds; the next ask the scene's physics which
 * collider a point or ray meets. The last ones script a pointer in screen pixels, let frames run,
 * and read what the handlers on the hit objects recorded. There a fake UI provider sits above the
 * world provider, so one pointer can meet either.
 */
#include "platform/physics/Physics2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/EventSystem.h"
#include "platform/input/InputProbes.h"
#include "platform/input/PointerDevice.h"
#include "platform/input/PointerScript.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/WorldHitProvider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "support/HeadlessGame.h"

namespace engine {
namespace {

using input_test::FakeHits;
using input_test::Journal;
using input_test::TapProbe;
using testing_support::HeadlessGame;

// The position is local, so with a parent it is relative to that parent. The object must be
// created in the wanted order, since point queries depend on the hierarchy.
BoxCollider2D* Box(Scene& s, const char* name, Vec3 at, Vec2 size, GameObject* parent = nullptr) {
  GameObject* o = s.CreateObject(name, parent);
  o->SetLocalPosition(at);
  auto* box = o->AddComponent<BoxCollider2D>();
  box->Size = size;
  return box;
}

// The point is in world space, while offset, position, euler and scale belong to the shape's
// object; parentScale acts on it only through the parent.
struct ShapeCase {
  const char* name;
  bool circle;
  Vec2 offset;
  Vec3 position, euler, scale;
  Vec3 parentScale;
  Vec2 point;
  bool inside;
};

TEST(Collider2DTest, ShapesFollowTheirObjectsWorldTransform) {
  // Box of size (2, 1), circle of radius 0.5, each around its offset.
  const ShapeCase cases[] = {
      {"box, plain, inside the edge", false, {}, {}, {}, {1, 1, 1}, {1, 1, 1}, {1.0f, 0.5f}, true},
      {"box, plain, just outside", false, {}, {}, {}, {1, 1, 1}, {1, 1, 1}, {1.01f, 0}, false},
      {"box, moved and offset",
       false,
       {1, 0},
       {3, 2, 0},
       {},
       {1, 1, 1},
       {1, 1, 1},
       {4.9f, 2},
       true},
      {"box, turned a quarter", false, {}, {}, {0, 0, 90}, {1, 1, 1}, {1, 1, 1}, {0, 0.9f}, true},
      {"box, turned a quarter, old extent",
       false,
       {},
       {},
       {0, 0, 90},
       {1, 1, 1},
       {1, 1, 1},
       {0.9f, 0},
       false},
      {"box, scaled by its parent", false, {}, {}, {}, {1, 1, 1}, {2, 2, 1}, {1.9f, 0.9f}, true},
      {"box, mirrored with an offset",
       false,
       {1, 0},
       {},
       {},
       {-1, 1, 1},
       {1, 1, 1},
       {-1.5f, 0},
       true},
      {"box, squashed flat", false, {}, {}, {}, {0, 1, 1}, {1, 1, 1}, {0, 0}, false},
      {"circle, on the rim", true, {}, {}, {}, {1, 1, 1}, {1, 1, 1}, {0.5f, 0}, true},
      {"circle, off the diagonal", true, {}, {}, {}, {1, 1, 1}, {1, 1, 1}, {0.36f, 0.36f}, false},
      {"circle, scaled", true, {0, 1}, {}, {}, {3, 3, 1}, {1, 1, 1}, {0, 4.4f}, true},
      {"circle, stretched wide", true, {}, {}, {}, {4, 1, 1}, {1, 1, 1}, {1.9f, 0}, true},
      {"circle, stretched wide, not tall",
       true,
       {},
       {},
       {},
       {4, 1, 1},
       {1, 1, 1},
       {0, 0.6f},
       false},
      {"circle, squashed flat", true, {}, {}, {}, {0, 1, 1}, {1, 1, 1}, {0, 0}, false},
  };
  // Edges count as inside. Moved and offset, the box centres on 3 + 1 = 4 and reaches x = 5, so
  // 4.9 is in. Mirrored, its offset flips too: it spans -2 to 0. The diagonal point is 0.36 *
  // 1.414 = 0.509 from the centre, past the radius of 0.5. A circle stretched by 4 becomes an
  // ellipse, 2 wide to each side but still 0.5 tall. With a zero scale not even the centre is hit.
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessGame game;
    Scene& s = game.GetScene();
    GameObject* parent = s.CreateObject("parent");
    parent->SetLocalScale(c.parentScale);
    GameObject* o = s.CreateObject("shape", parent);
    o->SetLocalPosition(c.position);
    o->SetLocalEuler(c.euler);
    o->SetLocalScale(c.scale);
    Collider2D* collider = nullptr;
    if (c.circle) {
      collider = o->AddComponent<CircleCollider2D>();
    } else {
      auto* box = o->AddComponent<BoxCollider2D>();
      box->Size = {2, 1};
      collider = box;
    }
    collider->Offset = c.offset;
    EXPECT_EQ(collider->OverlapPoint(c.point), c.inside);
  }
}

TEST(Collider2DTest, BoundsAndCentreAreInWorldUnits) {
  HeadlessGame game;
  Scene& s = game.GetScene();
  BoxCollider2D* box = Box(s, "box", {1, 1, 0}, {2, 1});
  box->Object()->SetLocalEuler({0, 0, 90});
  box->Offset = {1, 0};
  // The quarter turn carries the offset (1, 0) to (0, 1), so the centre is (1, 2), and swaps the
  // extents to 1 x 2: x runs from 0.5 to 1.5, y from 1 to 3.
  const Bounds2D b = box->WorldBounds();
  EXPECT_NEAR(b.min.x, 0.5f, 1e-5f);
  EXPECT_NEAR(b.max.x, 1.5f, 1e-5f);
  EXPECT_NEAR(b.min.y, 1.0f, 1e-5f);
  EXPECT_NEAR(b.max.y, 3.0f, 1e-5f);
  EXPECT_NEAR(box->WorldCenter().y, 2.0f, 1e-5f);

  auto* circle = s.CreateObject("circle")->AddComponent<CircleCollider2D>();
  circle->Object()->SetLocalScale({2, 1, 1});
  EXPECT_NEAR(circle->WorldBounds().max.x, 1.0f, 1e-5f);
  EXPECT_NEAR(circle->WorldBounds().max.y, 0.5f, 1e-5f);
}

// The hierarchy starts as table, toy, later. The table covers both probed spots, so each answer
// shows which of two overlapping colliders wins.
TEST(Physics2DTest, APointQueryTakesTheLastInHierarchyOrderAndSkipsWhatIsOff) {
  HeadlessGame game;
  Scene& s = game.GetScene();
  Physics2D& physics = s.Get<Physics2D>();
  BoxCollider2D* table = Box(s, "table", {}, {4, 4});
  BoxCollider2D* toy = Box(s, "toy", {0.5f, 0, 0}, {1, 1}, table->Object());
  BoxCollider2D* later = Box(s, "later", {-1, 0, 0}, {1, 1});

  // Without a direction the ray is a point query, and the hit point is the queried point itself.
  auto hit = physics.Raycast({0.5f, 0.25f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, toy);  // a child comes after its parent
  EXPECT_EQ(hit->point, (Vec2{0.5f, 0.25f}));
  EXPECT_EQ(physics.OverlapPoint({-1, 0}), later);

  later->Object()->SetSiblingIndex(0);  // now before the table
  EXPECT_EQ(physics.OverlapPoint({-1, 0}), table);

  std::vector<Collider2D*> all;
  // The list runs from topmost to lowest, the reverse of hierarchy order; "later" ends at x = -0.5
  // and is not in it.
  physics.OverlapPointAll({0.5f, 0}, all);
  EXPECT_EQ(all, (std::vector<Collider2D*>{toy, table}));

  // A disabled collider and an inactive object are separate switches, and either one alone lets
  // the query fall through to the table.
  toy->SetEnabled(false);
  EXPECT_EQ(physics.OverlapPoint({0.5f, 0}), table);
  toy->SetEnabled(true);
  toy->Object()->SetActive(false);
  EXPECT_EQ(physics.OverlapPoint({0.5f, 0}), table);
  s.Destroy(table->Object());  // takes the toy with it
  // Queried before any frame has run: destroyed colliders must already be out of reach. After the
  // frame only "later" is still counted.
  EXPECT_EQ(physics.Raycast({0.5f, 0}), std::nullopt);
  game.Frames(1);
  EXPECT_EQ(physics.ColliderCount(), 1u);
}

TEST(Physics2DTest, ARayWithADirectionMeetsTheNearestCollider) {
  HeadlessGame game;
  Scene& s = game.GetScene();
  Physics2D& physics = s.Get<Physics2D>();
  BoxCollider2D* near = Box(s, "near", {3, 0, 0}, {2, 2});
  auto* far = s.CreateObject("far")->AddComponent<CircleCollider2D>();
  far->Object()->SetLocalPosition({6, 0, 0});

  // The direction has length 2, yet the distance to the near box's left edge at x = 2 is 2.0 and
  // not 1.0: distances are in world units, whatever the direction's length.
  auto hit = physics.Raycast({0, 0}, {2, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, near);
  EXPECT_NEAR(hit->distance, 2.0f, 1e-5f);
  EXPECT_NEAR(hit->point.x, 2.0f, 1e-5f);

  near->SetEnabled(false);
  hit = physics.Raycast({0, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, far);
  // The circle's centre is at 6 and its radius is 0.5, so the ray meets it at 5.5, beyond the
  // reach of 5 tried next.
  EXPECT_NEAR(hit->distance, 5.5f, 1e-5f);
  EXPECT_EQ(physics.Raycast({0, 0}, {1, 0}, 5.0f), std::nullopt);  // out of reach
  EXPECT_EQ(physics.Raycast({0, 0}, {-1, 0}), std::nullopt);       // behind
  hit = physics.Raycast({6, 0.2f}, {0, 1});                        // starting inside
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->distance, 0.0f);
}

// A scene with the world provider on the reference camera and a fake UI above it.
struct WorldRig {
  WorldRig() { events.AddProvider(&ui); }
  // The fake UI is a member declared after the game, so it is destroyed first; it must be taken
  // out of the event system before that, or the system would be left with a dangling pointer.
  ~WorldRig() { events.RemoveProvider(&ui); }
  void Play() {
    while (!script.Idle())
      game.Frames(1);
  }
  // Screen pixels of a world point under the reference camera.
  static Vec2 Screen(Vec2 world) { return Vec2{540, 960} + world * 192.0f; }

  // Members are built in this order and destroyed in reverse. The journal comes first so that it
  // outlives the probes in the scene that refer to it, and the game comes before the references
  // taken from its scene.
  Journal journal;
  HeadlessGame game;
  Scene& scene = game.GetScene();
  FakeHits ui;
  WorldHitProvider& world = scene.Get<WorldHitProvider>();
  EventSystem& events = scene.Get<EventSystem>();
  PointerScript& script = scene.Get<PointerScript>();
};

// Remembers where in the world it was pressed.
class WorldButton : public TapProbe {
 public:
  using TapProbe::TapProbe;
  Vec3 pressedAt{};
  void OnPointerDown(const PointerEvent& e) override {
    pressedAt = e.worldPosition;
    TapProbe::OnPointerDown(e);
  }
};

TEST(WorldHitProviderTest, WorldObjectsTakePressesThroughTheirColliders) {
  WorldRig rig;
  // (0 - 540) / 192 = -2.8125 and (0 - 960) / 192 = -5: the bottom left corner of the reference
  // screen.
  EXPECT_EQ(WorldHitProvider::ReferenceScreenToWorld({540, 960}), (Vec2{0, 0}));
  EXPECT_EQ(WorldHitProvider::ReferenceScreenToWorld({0, 0}), (Vec2{-540.0f / 192, -5}));

  BoxCollider2D* accept = Box(rig.scene, "accept", {1.5f, -0.5f, 0}, {1, 1});
  auto* button = accept->Object()->AddComponent<WorldButton>(rig.journal, "accept");
  BoxCollider2D* cover = Box(rig.scene, "cover", {-1.5f, -0.5f, 0}, {1, 1});
  cover->Object()->AddComponent<TapProbe>(rig.journal, "cover");
  GameObject* popup = rig.scene.CreateObject("popup");
  popup->AddComponent<TapProbe>(rig.journal, "popup");
  // The pop-up has no collider. Its fake UI area is exactly the cover's square, x from -2 to -1
  // and y from -1 to 0, so the two compete for the same tap.
  rig.ui.Add(popup, WorldRig::Screen({-2, -1}), WorldRig::Screen({-1, 0}));

  // Aimed off the button's centre (1.5, -0.5), so that the recorded position must be the pointer's
  // and not the object's.
  rig.script.Tap(WorldRig::Screen({1.6f, -0.4f}));
  rig.Play();
  EXPECT_NEAR(button->pressedAt.x, 1.6f, 1e-4f);
  EXPECT_NEAR(button->pressedAt.y, -0.4f, 1e-4f);

  accept->SetEnabled(false);  // a dimmed table button cannot be touched
  rig.script.Tap(WorldRig::Screen({1.5f, -0.5f}));
  rig.script.Tap(WorldRig::Screen({-1.5f, -0.5f}));  // under the UI pop-up
  rig.Play();
  // The tap on the disabled button leaves no entry, and neither does the cover beneath the pop-up.
  EXPECT_EQ(rig.journal, (Journal{"accept:down", "accept:up", "accept:click", "popup:down",
                                  "popup:up", "popup:click"}));

  // The scene builder hands in the main camera's conversion.
  rig.world.SetScreenToWorld([](Vec2 px) { return Vec2{px.x / 100, px.y / 100}; });
  accept->SetEnabled(true);
  // Without this the front entry would still be the first tap's "accept:down" and the check below
  // would prove nothing.
  rig.journal.clear();
  // Divided by 100 this is (1.6, -0.4), on the button; the reference conversion would give about
  // (-1.98, -5.2) and miss it.
  rig.script.Tap({160, -40});
  rig.Play();
  EXPECT_EQ(rig.journal.front(), "accept:down");
}

TEST(WorldHitProviderTest, AWorldDragKeepsItsWorldPointAfterSlidingOffTheCollider) {
  WorldRig rig;
  BoxCollider2D* toy = Box(rig.scene, "toy", {}, {1, 1});
  auto* drag = toy->Object()->AddComponent<input_test::DragProbe>(rig.journal, "toy");
  // The box reaches only 0.5 from its centre, so the drag ends well outside it and must still go
  // to the toy.
  rig.script.Drag(WorldRig::Screen({0, 0}), WorldRig::Screen({2, 1}), 0.1f);
  rig.Play();
  ASSERT_FALSE(drag->events.empty());
  EXPECT_EQ(rig.journal.back(), "toy:end(0,0)");
  EXPECT_NEAR(drag->events.back().worldPosition.x, 2.0f, 1e-4f);
  EXPECT_NEAR(drag->events.back().worldPosition.y, 1.0f, 1e-4f);
}

// A bubble of the pop board as the game has it: it reads the pointer's frame flags in its
// frame and pops on a press, or on an enter while the pointer is held.
class Bubble : public Component, public IPointerDownHandler, public IPointerEnterHandler {
 public:
  // Set in OnFrame and read by OnPointerEnter, so an enter counts only while the press is known. A
  // direct press ignores it.
  bool shouldPop = false;
  int pops = 0;
  void OnPointerDown(const PointerEvent&) override { ++pops; }
  void OnPointerEnter(const PointerEvent&) override {
    if (shouldPop) ++pops;
  }

 protected:
  void OnFrame(float) override {
    const Pointer& p = GetScene().Get<Pointer>();
    // The release is tested second on purpose: when both flags are set in one frame, the bubble
    // ends unarmed.
    if (p.WentDownThisFrame()) shouldPop = true;
    if (p.WentUpThisFrame()) shouldPop = false;
  }
};

TEST(WorldHitProviderTest, APressedFingerSlidingOntoBubblesGivesThemEnters) {
  WorldRig rig;
  GameObject* board = rig.scene.CreateObject("board");
  std::vector<Bubble*> bubbles;
  for (int i = 0; i < 3; ++i) {
    GameObject* b = rig.scene.CreateObject("bubble" + std::to_string(i), board);
    // Centres at -1, 0 and 1 with radius 0.4 leave gaps of 0.2, so the pointer leaves one bubble
    // before it enters the next.
    b->SetLocalPosition({static_cast<float>(i) - 1.0f, 0, 0});
    b->AddComponent<CircleCollider2D>()->Radius = 0.4f;
    bubbles.push_back(b->AddComponent<Bubble>());
  }
  const auto pops = [&] {
    std::vector<int> n;
    for (Bubble* b : bubbles)
      n.push_back(b->pops);
    return n;
  };

  // Pressed beside the board, then slid across it: every bubble entered pops.
  rig.script.Drag(WorldRig::Screen({-2, 0}), WorldRig::Screen({2, 0}), 0.5f);
  // The press at x = -2 is 0.6 short of the first bubble, so each pop here comes from an enter.
  rig.Play();
  EXPECT_EQ(pops(), (std::vector<int>{1, 1, 1}));

  // Released: sliding across pops nothing.
  rig.script.Move(WorldRig::Screen({-2, 0}));
  rig.script.Glide(WorldRig::Screen({2, 0}), 0.5f);
  rig.Play();
  EXPECT_EQ(pops(), (std::vector<int>{1, 1, 1}));

  // A press straight on a bubble pops it at once.
  rig.script.Tap(WorldRig::Screen({0, 0}));
  rig.Play();
  // The middle count rises by exactly one: the tap's press pops, and an enter from the same tap
  // must not add a second.
  EXPECT_EQ(pops(), (std::vector<int>{1, 2, 1}));

  // Down and up in one frame leave the bubbles unarmed.
  rig.scene.Get<PointerDevice>().PushDown(WorldRig::Screen({-2, 0}));
  // Both are pushed before the frame runs, so the bubbles see the press and the release together.
  rig.scene.Get<PointerDevice>().PushUp(WorldRig::Screen({-2, 0}));
  rig.game.Frames(1);
  EXPECT_FALSE(bubbles[0]->shouldPop);
}

}  // namespace
}  // namespace engine

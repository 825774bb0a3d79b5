/*
 * Feeds pointer and text input into a headless scene and checks the order of the handler calls
 * that come out. A script or direct device pushes queue the input, and stepping the game's frames
 * delivers it; the event system then asks its hit providers what lies under the pointer and looks
 * up the tree for a handler. Probes on the objects write tagged lines into one shared journal,
 * which the tests then read. Checks on delivered input therefore have to follow a frame step.
 */
#include "platform/input/EventSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/input/InputProbes.h"
#include "platform/input/PointerDevice.h"
#include "platform/input/PointerScript.h"
#include "platform/input/TextInput.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "support/HeadlessGame.h"

namespace engine {
namespace {

using input_test::ClickOnly;
using input_test::DownOnly;
using input_test::DragProbe;
using input_test::FakeHits;
using input_test::HoverProbe;
using input_test::Journal;
using input_test::TapProbe;
using testing_support::HeadlessGame;

// A headless scene with one fake UI provider and a pointer script.
struct Rig {
  Rig() { events.AddProvider(&ui); }
  // The provider is taken out while it and the scene still live. As members die in reverse order,
  // ui would otherwise go before the game whose event system was given its address.
  ~Rig() { events.RemoveProvider(&ui); }

  // The rectangle is in screen coordinates even when a parent is given: the parent matters for the
  // handler search, not for the position. Where rectangles overlap, the one added last is on top.
  GameObject* Area(const char* name, Vec2 min, Vec2 max, GameObject* parent = nullptr) {
    GameObject* o = scene.CreateObject(name, parent);
    ui.Add(o, min, max);
    return o;
  }
  template <class Probe>
  Probe* With(GameObject* o, const char* tag) {
    return o->AddComponent<Probe>(journal, tag);
  }
  // Steps frames until the script has played out.
  void Play() {
    while (!script.Idle())
      game.Frames(1);
  }

  // Declaration order counts here: the journal outlives the probes that write to it, and the game
  // must exist before the references taken from its scene.
  Journal journal;
  HeadlessGame game;
  Scene& scene = game.GetScene();
  FakeHits ui;
  EventSystem& events = scene.Get<EventSystem>();
  PointerDevice& device = scene.Get<PointerDevice>();
  PointerScript& script = scene.Get<PointerScript>();
  const Pointer& pointer = scene.Get<Pointer>();
};

// Notes the pointer's frame flags as "down/up/held" letters, one entry per frame.
class FrameProbe : public Component {
 public:
  std::vector<std::string> frames;

 protected:
  // Runs after the frame's input was taken in, so a press pushed before a frame shows in that same
  // frame's entry: D-H for a press still held, DU- for one already released.
  void OnFrame(float) override {
    const Pointer& p = GetScene().Get<Pointer>();
    frames.push_back(std::string(p.WentDownThisFrame() ? "D" : "-") +
                     (p.WentUpThisFrame() ? "U" : "-") + (p.IsDown() ? "H" : "-"));
  }
};

// (60, 60) lies in back and front, and front was added later. (10, 10) lies in back and cover: the
// search starts at cover, finds no handler there or above, and does not fall through to back, so
// that tap leaves no entry. (30, 30) lies in back alone.
TEST(EventSystemHits, TopmostHitTakesThePressAndABareHitBlocksWhatLiesUnder) {
  Rig rig;
  rig.With<TapProbe>(rig.Area("back", {0, 0}, {100, 100}), "back");
  rig.With<TapProbe>(rig.Area("front", {50, 50}, {150, 150}), "front");
  rig.Area("cover", {0, 0}, {20, 20});  // catches the pointer, handles nothing

  rig.script.Tap({60, 60});
  rig.script.Tap({10, 10});
  rig.script.Tap({30, 30});
  rig.Play();
  EXPECT_EQ(rig.journal, (Journal{"front:down", "front:up", "front:click", "back:down", "back:up",
                                  "back:click"}));
}

TEST(EventSystemHits, ProvidersAnswerByPriorityWhateverTheirOrder) {
  Rig rig;
  // Both join after the rig's own provider, so asking in the order of arrival would give the wrong
  // answer at (10, 10), where all three have a hit.
  FakeHits low(kWorldHitPriority);
  FakeHits high(kUiHitPriority + 1);
  rig.events.AddProvider(&low);
  rig.events.AddProvider(&high);
  rig.With<TapProbe>(rig.Area("ui", {0, 0}, {100, 100}), "ui");
  GameObject* world = rig.scene.CreateObject("world");
  rig.With<TapProbe>(world, "world");
  low.Add(world, {0, 0}, {300, 300});
  GameObject* top = rig.scene.CreateObject("top");
  rig.With<TapProbe>(top, "top");
  high.Add(top, {0, 0}, {50, 50});

  EXPECT_EQ(rig.events.HitAt({10, 10}), top);
  EXPECT_EQ(rig.events.HitAt({80, 80}), rig.scene.Find("ui"));
  EXPECT_EQ(rig.events.HitAt({200, 200}), world);  // nothing above: the world answers
  EXPECT_EQ(rig.events.HitAt({400, 400}), nullptr);
  rig.events.RemoveProvider(&high);
  EXPECT_EQ(rig.events.HitAt({10, 10}), rig.scene.Find("ui"));
  // low and high are destroyed before the rig, so both must be taken out before the test ends.
  rig.events.RemoveProvider(&low);
}

// The search from the label at (100, 100) passes the badge for the down, as it handles only
// clicks, and stops at the button; the click stops at the badge and the drag goes on up to scroll.
// One press can thus have three different receivers.
TEST(EventSystemTargets, DownClickAndDragEachFindTheirNearestHandlerUpTheTree) {
  Rig rig;
  GameObject* scroll = rig.Area("scroll", {0, 0}, {400, 200});
  rig.With<DragProbe>(scroll, "scroll");
  GameObject* button = rig.Area("button", {50, 50}, {150, 150}, scroll);
  rig.With<DownOnly>(button, "button");
  GameObject* badge = rig.Area("badge", {90, 90}, {110, 110}, button);
  rig.With<ClickOnly>(badge, "badge");
  rig.Area("label", {95, 95}, {105, 105}, badge);  // the hit itself handles nothing

  rig.script.Press({100, 100});
  rig.Play();
  EXPECT_EQ(rig.events.PressTarget(), button);
  EXPECT_EQ(rig.events.DragTarget(), scroll);
  rig.script.Release();
  rig.Play();
  EXPECT_EQ(rig.journal, (Journal{"button:down", "badge:click"}));
  EXPECT_EQ(rig.events.PressTarget(), nullptr);
}

// One gesture and its outcome. click and drag can both be false, when the pointer leaves the
// button without passing the drag threshold, but no case has both true.
struct ClickCase {
  const char* name;
  std::vector<Vec2> path;  // moves after the press at (100, 100)
  Vec2 release;
  bool click;
  bool drag;
};

TEST(EventSystemGestures, AClickIsCancelledOnceADragBegan) {
  // The threshold is 10 px from the press and must be exceeded: (110, 100) is exactly 10 away and
  // still clicks, (111, 100) is 11 away and drags, and coming back afterwards does not restore the
  // click.
  const ClickCase cases[] = {
      {"still", {}, {100, 100}, true, false},
      {"a wobble of exactly the threshold", {{110, 100}, {100, 90}}, {100, 100}, true, false},
      {"past the threshold and back", {{111, 100}, {100, 100}}, {100, 100}, false, true},
      {"released over the button's child", {{104, 104}}, {104, 104}, true, false},
      {"released off the button", {{108, 100}}, {108, 100}, false, false},
      {"released elsewhere after a drag", {{300, 100}}, {300, 100}, false, true},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    GameObject* scroll = rig.Area("scroll", {0, 0}, {400, 200});
    rig.With<DragProbe>(scroll, "scroll");
    // The button ends 7 px from the press, inside the threshold, so a release at (108, 100) is off
    // the button and still no drag.
    GameObject* button = rig.Area("button", {93, 93}, {107, 107}, scroll);
    rig.With<TapProbe>(button, "button");
    // Covers (104, 104), so that release hits the label and counts as the button's only by
    // climbing to the parent.
    rig.Area("label", {102, 102}, {106, 106}, button);

    rig.script.Press({100, 100});
    for (Vec2 p : c.path)
      rig.script.Move(p);
    rig.script.Move(c.release);
    rig.script.Release();
    rig.Play();

    const auto heard = [&](const std::string& prefix) {
      return std::any_of(rig.journal.begin(), rig.journal.end(),
                         [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    };
    EXPECT_TRUE(heard("button:down"));
    // The up is owed to whoever took the down, wherever the pointer is let go and whether or not a
    // drag began.
    EXPECT_TRUE(heard("button:up"));
    EXPECT_EQ(heard("button:click"), c.click);
    EXPECT_EQ(heard("scroll:begin"), c.drag);
    EXPECT_EQ(heard("scroll:end"), c.drag);
  }
}

TEST(EventSystemGestures, ADragBeginsPastTheThresholdAndCarriesEachMovement) {
  Rig rig;
  GameObject* scroll = rig.Area("scroll", {0, 0}, {400, 200});
  auto* drag = rig.With<DragProbe>(scroll, "scroll");
  rig.With<TapProbe>(rig.Area("button", {50, 50}, {150, 150}, scroll), "button");

  rig.script.Press({100, 100});
  rig.script.Move({104, 100});  // 4 px: not yet
  rig.script.Move({112, 103});  // 12.4 px from the press: begins with this movement
  rig.script.Move({120, 103});
  rig.script.Release();
  rig.Play();
  // Deltas count from the previous position, not from the press: (112, 103) - (104, 100) = (8, 3).
  // The begin and the first drag carry the same one, and the first 4 px are never reported. The
  // button still hears its up, before the drag's end, but no click.
  EXPECT_EQ(rig.journal, (Journal{"button:down", "scroll:begin(8,3)", "scroll:drag(8,3)",
                                  "scroll:drag(8,0)", "button:up", "scroll:end(0,0)"}));
  ASSERT_EQ(drag->events.size(), 4u);
  for (const PointerEvent& e : drag->events) {
    EXPECT_EQ(e.pressPosition, (Vec2{100, 100}));
    EXPECT_TRUE(e.dragging);
    EXPECT_EQ(e.pressed.Get(), rig.scene.Find("scroll/button"));
  }
  EXPECT_EQ(drag->events.back().position, (Vec2{120, 103}));
}

// A shelf button's drag handler that hands every drag event on to its ancestors.
class Forwarder : public input_test::Noter,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler {
 public:
  using Noter::Noter;
  // The ancestors are called before PassToAncestors returns, so their lines follow this one at
  // once, ahead of the next handler on the same object. Note is given no delta, hence the bare
  // button lines in the journal.
  void OnBeginDrag(const PointerEvent& e) override {
    Note("begin");
    EventSystem::PassToAncestors(this, e, &IBeginDragHandler::OnBeginDrag);
  }
  void OnDrag(const PointerEvent& e) override {
    Note("drag");
    EventSystem::PassToAncestors(this, e, &IDragHandler::OnDrag);
  }
  void OnEndDrag(const PointerEvent& e) override {
    Note("end");
    EventSystem::PassToAncestors(this, e, &IEndDragHandler::OnEndDrag);
  }
};

TEST(EventSystemGestures, ADragHandedOnReachesEveryAncestorNearestFirstButNotItself) {
  Rig rig;
  GameObject* root = rig.scene.CreateObject("root");
  rig.With<DragProbe>(root, "root");
  GameObject* scroll = rig.Area("scroll", {0, 0}, {400, 200}, root);
  rig.With<DragProbe>(scroll, "scroll");
  GameObject* content = rig.scene.CreateObject("content", scroll);  // no handler: skipped
  GameObject* button = rig.Area("button", {50, 50}, {150, 150}, content);
  rig.With<Forwarder>(button, "button");
  rig.With<DragProbe>(button, "twin");  // a second drag handler on the button itself

  // A duration of zero makes the 30 px one single movement, so there is exactly one drag between
  // begin and end.
  rig.script.Drag({100, 100}, {130, 100}, 0.0f);
  rig.Play();
  // Each row is one phase: the forwarder, its ancestors from the nearest up, then the twin. The
  // twin appears once per phase, as the event system calls it directly and the forwarder skips its
  // own object.
  EXPECT_EQ(rig.journal,
            (Journal{"button:begin", "scroll:begin(30,0)", "root:begin(30,0)", "twin:begin(30,0)",
                     "button:drag", "scroll:drag(30,0)", "root:drag(30,0)", "twin:drag(30,0)",
                     "button:end", "scroll:end(0,0)", "root:end(0,0)", "twin:end(0,0)"}));
}

TEST(EventSystemHover, EnterAndExitFollowThePointerAlsoWhilePressed) {
  Rig rig;
  GameObject* board = rig.scene.CreateObject("board");
  // The board has no rectangle of its own and is hovered only through its children, so sliding
  // from a to b must not make it hear an exit and a new enter.
  rig.With<HoverProbe>(board, "board");
  auto* a = rig.With<HoverProbe>(rig.Area("a", {100, 100}, {200, 200}, board), "a");
  auto* b = rig.With<HoverProbe>(rig.Area("b", {200, 100}, {300, 200}, board), "b");

  rig.script.Press({50, 150});  // pressed outside, then slid across both
  for (float x : {150.0f, 250.0f, 350.0f})
    rig.script.Move({x, 150});
  rig.script.Release();
  rig.Play();
  // The inner object hears first, both going in and going out. The press outside does not hold
  // back the hover, and the objects slid over get no down.
  EXPECT_EQ(rig.journal,
            (Journal{"a:enter", "board:enter", "a:exit", "b:enter", "b:exit", "board:exit"}));
  EXPECT_EQ(a->heldAtEnter, (std::vector<bool>{true}));
  EXPECT_EQ(b->heldAtEnter, (std::vector<bool>{true}));

  rig.journal.clear();
  rig.script.Move({150, 150});
  rig.Play();
  EXPECT_EQ(rig.journal, (Journal{"a:enter", "board:enter"}));
  EXPECT_EQ(a->heldAtEnter, (std::vector<bool>{true, false}));
}

TEST(EventSystemPointer, ADownAndAnUpInOneFrameAreBothSeenInThatFrame) {
  Rig rig;
  rig.With<TapProbe>(rig.Area("button", {0, 0}, {100, 100}), "button");
  auto* frames = rig.scene.CreateObject("watcher")->AddComponent<FrameProbe>();

  rig.device.PushDown({50, 50});
  rig.device.PushUp({50, 50});
  rig.game.Frames(2);
  rig.device.PushDown({50, 50});
  rig.game.Frames(2);
  rig.device.PushUp({60, 50});
  rig.game.Frames(1);
  // Two, two and one frames give five entries. The down and up flags last for one frame, while
  // held stays until the release.
  EXPECT_EQ(frames->frames, (std::vector<std::string>{"DU-", "---", "D-H", "--H", "-U-"}));
  EXPECT_EQ(rig.journal, (Journal{"button:down", "button:up", "button:click", "button:down",
                                  "button:up", "button:click"}));
  EXPECT_EQ(rig.pointer.Position(), (Vec2{60, 50}));
}

TEST(EventSystemLifetimes, TargetsThatGoAwayDropOutQuietly) {
  {
    SCOPED_TRACE("the pressed object is destroyed before the release");
    Rig rig;
    GameObject* button = rig.Area("button", {0, 0}, {100, 100});
    rig.With<TapProbe>(button, "button");
    rig.script.Press({50, 50});
    rig.Play();
    // Destroyed between frames, with the press still open: the release must find no up or click
    // handler to call.
    rig.scene.Destroy(button);
    rig.script.Release();
    rig.Play();
    EXPECT_EQ(rig.journal, (Journal{"button:down"}));
  }
  {
    SCOPED_TRACE("a button destroys itself in its own down handler");
    Rig rig;
    GameObject* button = rig.Area("button", {0, 0}, {100, 100});
    auto* tap = rig.With<TapProbe>(button, "button");
    // Runs while the event system is still delivering the down, so the target vanishes under the
    // call; the up and click that follow have no receiver.
    tap->onDown = [&] { rig.scene.Destroy(button); };
    rig.script.Tap({50, 50});
    rig.Play();
    EXPECT_EQ(rig.journal, (Journal{"button:down"}));
  }
  {
    SCOPED_TRACE("the dragged object is switched off in the middle of the drag");
    Rig rig;
    GameObject* scroll = rig.Area("scroll", {0, 0}, {400, 200});
    rig.With<DragProbe>(scroll, "scroll");
    rig.script.Press({50, 50});
    rig.script.Move({70, 50});
    rig.Play();
    scroll->SetActive(false);
    rig.script.Move({90, 50});
    rig.script.Release();
    rig.Play();
    // Switched on again after the release, it must not get a late end for the drag it dropped out
    // of.
    scroll->SetActive(true);
    rig.game.Frames(1);
    EXPECT_EQ(rig.journal, (Journal{"scroll:begin(20,0)", "scroll:drag(20,0)"}));
  }
  {
    SCOPED_TRACE("a hovered object switched off hears no exit, and enters again when back");
    Rig rig;
    GameObject* a = rig.Area("a", {0, 0}, {100, 100});
    rig.With<HoverProbe>(a, "a");
    rig.script.Move({50, 50});
    rig.Play();
    a->SetActive(false);
    rig.game.Frames(1);
    a->SetActive(true);
    rig.game.Frames(1);  // the still pointer is looked at again
    EXPECT_EQ(rig.journal, (Journal{"a:enter", "a:enter"}));
  }
}

// Every finger is a pointer of its own: a finger resting on one control never keeps
// another from tapping the next, and each lift leaves the screen.
TEST(EventSystemPointer, EveryFingerTapsOnItsOwnAndLiftingOneLeaves) {
  Rig rig;
  GameObject* a = rig.Area("a", {0, 0}, {100, 100});
  rig.With<TapProbe>(a, "a");
  rig.With<HoverProbe>(a, "a");
  rig.With<TapProbe>(rig.Area("b", {200, 0}, {300, 100}), "b");

  rig.device.PushFingerDown(7, {50, 50});  // resting on a
  rig.game.Frames(1);
  rig.device.PushFingerDown(8, {250, 50});
  rig.device.PushFingerMove(8, {260, 50});
  rig.device.PushFingerUp(8, {260, 50});
  rig.device.PushFingerMove(7, {55, 50});
  rig.game.Frames(1);
  // Finger 7 still rests on a, so the pointer as a whole is down although finger 8 went up.
  EXPECT_TRUE(rig.pointer.IsDown());
  EXPECT_EQ(rig.pointer.HeldSet(), Pointer::Bit(1));  // finger 7 took number 1, 8 number 2
  EXPECT_EQ(rig.pointer.WentUpSet(), Pointer::Bit(2));
  rig.device.PushFingerUp(7, {55, 50});
  rig.game.Frames(1);
  // b's tap is complete while a is still held. A lifted finger is gone from the screen, so a hears
  // an exit after its click, without any movement.
  EXPECT_EQ(rig.journal, (Journal{"a:enter", "a:down", "b:down", "b:up", "b:click", "a:up",
                                  "a:click", "a:exit"}));
  EXPECT_FALSE(rig.pointer.IsPresent());
}

// Two fingers never fight over one thing: a control held by one finger takes no press
// from another, and while one finger drags, another finger's drag is refused (no drag
// events, no click), though its taps elsewhere still count.
TEST(EventSystemPointer, OnePressPerControlAndOneDragAtATime) {
  Rig rig;
  GameObject* a = rig.Area("a", {0, 0}, {100, 100});
  rig.With<TapProbe>(a, "a");
  GameObject* shelf = rig.Area("shelf", {0, 200}, {1000, 400});
  rig.With<DragProbe>(shelf, "shelf");
  GameObject* toy = rig.Area("toy", {500, 250}, {600, 350}, shelf);
  rig.With<TapProbe>(toy, "toy");
  // Cuts the deltas: "shelf:drag(50,0)" becomes "shelf:drag". A line without a bracket stays
  // whole, as find then gives npos.
  const auto bare = [&] {
    Journal names;
    for (const std::string& line : rig.journal)
      names.push_back(line.substr(0, line.find('(')));
    return names;
  };

  rig.device.PushFingerDown(1, {50, 50});
  rig.device.PushFingerDown(2, {60, 60});  // the same control: takes nothing
  rig.device.PushFingerUp(2, {60, 60});
  rig.device.PushFingerUp(1, {50, 50});
  rig.game.Frames(1);
  EXPECT_EQ(bare(), (Journal{"a:down", "a:up", "a:click"}));
  rig.journal.clear();

  rig.device.PushFingerDown(1, {100, 300});  // drags the shelf
  rig.device.PushFingerMove(1, {150, 300});
  rig.device.PushFingerDown(2, {550, 300});  // a toy on it: pressed, but its drag refused
  // 80 px from its press, and the nearest drag handler above the toy is the shelf that finger 1 is
  // already dragging.
  rig.device.PushFingerMove(2, {550, 380});
  rig.device.PushFingerMove(2, {550, 390});
  rig.device.PushFingerDown(3, {50, 50});  // a tap elsewhere still counts
  rig.device.PushFingerUp(3, {50, 50});
  rig.device.PushFingerUp(2, {550, 300});  // back over the toy: no click after the refusal
  rig.device.PushFingerMove(1, {160, 300});
  rig.device.PushFingerUp(1, {160, 300});
  rig.game.Frames(1);
  // Finger 2 leaves only the toy's down and up here. The shelf's second drag comes from finger 1,
  // which goes on undisturbed.
  EXPECT_EQ(bare(), (Journal{"shelf:begin", "shelf:drag", "toy:down", "a:down", "a:up", "a:click",
                             "toy:up", "shelf:drag", "shelf:end"}));
  EXPECT_FALSE(rig.events.IsDragging());

  // Once the first drag is over, a second finger drags again.
  rig.journal.clear();
  rig.device.PushFingerDown(2, {550, 300});
  rig.device.PushFingerMove(2, {600, 300});
  rig.device.PushFingerUp(2, {600, 300});
  rig.game.Frames(1);
  // The toy's press now grows into a drag of the shelf, so the toy gets its up but no click.
  EXPECT_EQ(bare(), (Journal{"toy:down", "shelf:begin", "shelf:drag", "toy:up", "shelf:end"}));
}

// A cancelled gesture (the game went to the background mid-press) releases without a
// click, ends a drag where it was, and forgets its finger: the old finger's late lift
// does nothing and the next finger presses afresh.
TEST(EventSystemPointer, ACancelReleasesWithoutAClickAndForgetsTheFinger) {
  for (const bool dragged : {false, true}) {
    SCOPED_TRACE(dragged ? "mid-drag" : "mid-press");
    Rig rig;
    GameObject* scroll = rig.Area("scroll", {0, 0}, {400, 200});
    rig.With<DragProbe>(scroll, "scroll");
    GameObject* button = rig.Area("button", {40, 40}, {60, 60}, scroll);
    rig.With<TapProbe>(button, "button");
    auto* frames = rig.scene.CreateObject("watcher")->AddComponent<FrameProbe>();

    rig.device.PushFingerDown(7, {50, 50});
    if (dragged) rig.device.PushFingerMove(7, {90, 50});
    rig.game.Frames(1);
    rig.device.PushCancel();
    rig.game.Frames(1);
    EXPECT_FALSE(rig.pointer.IsDown());
    EXPECT_FALSE(rig.pointer.IsPresent());
    EXPECT_EQ(frames->frames.back(), "-U-");
    const Journal pressed =
        dragged ? Journal{"button:down", "scroll:begin", "scroll:drag", "button:up", "scroll:end"}
                : Journal{"button:down", "button:up"};
    const auto bare = [&] {  // without the drag probe's deltas
      Journal names;
      for (const std::string& line : rig.journal)
        names.push_back(line.substr(0, line.find('(')));
      return names;
    };
    EXPECT_EQ(bare(), pressed);

    rig.device.PushFingerUp(7, {50, 50});  // the old finger's lift, after the return
    rig.game.Frames(1);
    // Nothing new was heard: finger 7 is no longer known, so its lift has no press to end.
    EXPECT_EQ(bare(), pressed);
    rig.device.PushFingerDown(9, {50, 50});
    rig.device.PushFingerUp(9, {50, 50});
    rig.game.Frames(1);
    // At least two lines are there already; the tap must add to them, and a click as the last line
    // shows that no old press kept the button taken.
    ASSERT_GE(rig.journal.size(), 3u);
    EXPECT_EQ(rig.journal.back(), "button:click");
  }
}

TEST(EventSystemPointer, AScriptedDragGlidesInGameTime) {
  Rig rig;
  auto* frames = rig.scene.CreateObject("watcher")->AddComponent<FrameProbe>();
  std::vector<float> xs;
  rig.script.Drag({0, 0}, {60, 0}, 3 * HeadlessGame::kFrame);
  while (!rig.script.Idle()) {
    rig.game.Frames(1);
    xs.push_back(rig.pointer.Position().x);
  }
  ASSERT_EQ(xs.size(), 5u);  // press, three frames of glide, release
  // 60 px over three frames is 20 px a frame; xs[0] belongs to the press.
  EXPECT_FLOAT_EQ(xs[1], 20.0f);
  EXPECT_FLOAT_EQ(xs[2], 40.0f);
  EXPECT_FLOAT_EQ(xs[3], 60.0f);
  EXPECT_EQ(frames->frames.front(), "D-H");
  EXPECT_EQ(frames->frames.back(), "-U-");
}

struct Field : Component {};

TEST(TextInputTest, TheFocusedFieldGetsTheTypingInOrder) {
  Rig rig;
  GameObject* fieldObject = rig.Area("field", {0, 0}, {100, 100});
  auto* field = fieldObject->AddComponent<Field>();
  rig.Area("caret", {40, 40}, {60, 60}, fieldObject);
  rig.Area("elsewhere", {200, 0}, {300, 100});
  TextInput& text = rig.scene.Get<TextInput>();

  rig.device.PushText("lost");  // nobody has the focus yet
  rig.game.Frames(1);
  text.Focus(field);
  rig.device.PushText("ab");
  rig.device.PushText("\xc3\xa9");  // é, two bytes
  rig.device.PushKey(Key::Backspace);
  rig.device.PushText("c");
  rig.device.PushKey(Key::Enter);
  rig.game.Frames(1);
  // Starts non-empty to show that typing is applied to the existing text: x + ab + é, minus é by
  // the backspace, + c = xabc. The Enter adds no character and only sets submitted.
  std::string s = "x";
  const TextInput::Result r = text.ConsumeText(field, s);
  EXPECT_EQ(s, "xabc");
  EXPECT_TRUE(r.changed);
  EXPECT_TRUE(r.submitted);
  EXPECT_TRUE(text.Consume(field).empty());

  rig.script.Tap({50, 50});  // on the field's own child: the focus stays
  rig.Play();
  EXPECT_TRUE(text.HasFocus(field));
  rig.script.Tap({250, 50});
  rig.Play();
  EXPECT_FALSE(text.WantsText());

  text.Focus(field);
  rig.scene.Destroy(fieldObject);
  // Checked without running a frame: the destroyed field must not be handed out even once.
  EXPECT_EQ(text.Focused(), nullptr);
}

// The inputs end in characters of one, two, three and four bytes in UTF-8; cutting a single byte
// would leave a broken sequence. An empty string stays empty.
TEST(TextInputTest, BackspaceRemovesAWholeCharacter) {
  const std::pair<std::string, std::string> cases[] = {
      {"ab", "a"}, {"a\xc3\xa9", "a"}, {"\xe2\x82\xac", ""}, {"\xf0\x9f\x8e\x88", ""}, {"", ""}};
  for (const auto& [in, out] : cases) {
    std::string s = in;
    TextInput::EraseLastCharacter(s);
    EXPECT_EQ(s, out) << in;
  }
}

}  // namespace
}  // namespace engine

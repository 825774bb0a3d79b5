#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Singleton.h"
#include "platform/scene/Template.h"
#include "support/HeadlessGame.h"
#include "support/Numbered.h"

namespace engine {
namespace {

using testing_support::HeadlessGame;

// Writes every hook it hears into a shared journal as "<tag>:<hook>".
class Probe : public Component {
 public:
  Probe(std::vector<std::string>& journal, std::string tag)
      : journal_(journal), tag_(std::move(tag)) {}
  std::function<void()> onFrame;
  std::function<void()> onStart;
  std::function<void()> onActivated;

 protected:
  void OnCreated() override { Note("created"); }
  void OnActivated() override {
    Note("activated");
    if (onActivated) onActivated();
  }
  void OnDeactivated() override { Note("deactivated"); }
  void OnStart() override {
    Note("start");
    if (onStart) onStart();
  }
  void OnFrame(float) override {
    Note("frame");
    if (onFrame) onFrame();
  }
  void OnDestroyed() override { Note("destroyed"); }

 private:
  void Note(const char* hook) { journal_.push_back(tag_ + ":" + hook); }
  std::vector<std::string>& journal_;
  std::string tag_;
};

using Journal = std::vector<std::string>;

TEST(Ref, StaleRefStaysNullAfterItsSlotIsReused) {
  HeadlessGame game;
  Scene& s = game.GetScene();
  GameObject* a = s.CreateObject("a");
  Ref<GameObject> ref(a);
  ASSERT_EQ(ref.Get(), a);
  s.Destroy(a);
  EXPECT_EQ(ref.Get(), nullptr);  // null at once, before the frame frees it
  game.Frames(1);
  // New objects reuse the freed slot; the old handle must not resolve to them.
  std::vector<Ref<GameObject>> fresh;
  for (int i = 0; i < 8; ++i)
    fresh.emplace_back(s.CreateObject("b"));
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_FALSE(ref);
  // A handle is the slot (low half) and its generation (high half): one of the new objects
  // sits in the old slot, under another generation.
  const auto slot = [](const Ref<GameObject>& r) { return r.Handle() & 0xffffffffull; };
  const auto reused = std::find_if(fresh.begin(), fresh.end(),
                                   [&](const Ref<GameObject>& f) { return slot(f) == slot(ref); });
  ASSERT_NE(reused, fresh.end()) << "the freed slot was not reused";
  EXPECT_NE(reused->Handle(), ref.Handle());
  for (auto& f : fresh)
    EXPECT_NE(f.Get(), nullptr);
  EXPECT_EQ(Ref<GameObject>().Get(), nullptr);
}

TEST(Ref, ComponentRefsDieWithTheirObjectOrAlone) {
  Journal j;  // outlives the scene, whose teardown still writes to it
  HeadlessGame game;
  Scene& s = game.GetScene();
  GameObject* o = s.CreateObject("o");
  Ref<Probe> p1(o->AddComponent<Probe>(j, "p1"));
  Ref<Component> p2(o->AddComponent<Probe>(j, "p2"));  // converts to a base ref
  s.Destroy(p1.Get());
  EXPECT_FALSE(p1);
  EXPECT_TRUE(p2);
  EXPECT_EQ(o->GetComponent<Probe>(), p2.Get());
  s.Destroy(o);
  EXPECT_FALSE(p2);
}

TEST(Lifecycle, BuildCreatesEverythingBeforeActivatingAndStartsBeforeTheFirstFrame) {
  Journal j;  // outlives the scene, whose teardown still writes to it
  HeadlessGame game;
  Scene& s = game.GetScene();
  {
    Scene::BuildScope build(s);
    GameObject* a = s.CreateObject("a");
    GameObject* b = s.CreateObject("b", a);
    GameObject* off = s.CreateObject("off");
    off->SetActive(false);
    a->AddComponent<Probe>(j, "a");
    b->AddComponent<Probe>(j, "b");
    off->AddComponent<Probe>(j, "off");
    EXPECT_TRUE(j.empty());  // nothing runs while the build is open
  }
  EXPECT_EQ(j, (Journal{"a:created", "b:created", "off:created", "a:activated", "b:activated"}));
  j.clear();
  game.Frames(2);
  EXPECT_EQ(j, (Journal{"a:start", "b:start", "a:frame", "b:frame", "a:frame", "b:frame"}));
}

TEST(Lifecycle, ActivationHooksFireOncePerRealChange) {
  Journal j;  // outlives the scene, whose teardown still writes to it
  HeadlessGame game;
  Scene& s = game.GetScene();
  GameObject* parent = s.CreateObject("parent");
  GameObject* child = s.CreateObject("child", parent);
  child->AddComponent<Probe>(j, "c");
  j.clear();

  child->SetActive(false);
  child->SetActive(false);   // no change
  parent->SetActive(false);  // child already inactive: nothing to hear
  child->SetActive(true);    // still inactive in the hierarchy
  EXPECT_EQ(j, (Journal{"c:deactivated"}));
  EXPECT_FALSE(child->ActiveInHierarchy());
  j.clear();

  parent->SetActive(true);
  EXPECT_EQ(j, (Journal{"c:activated"}));
  game.Frames(1);
  j.clear();

  // Start ran once; re-activation does not run it again.
  parent->SetActive(false);
  parent->SetActive(true);
  game.Frames(1);
  EXPECT_EQ(j, (Journal{"c:deactivated", "c:activated", "c:frame"}));
}

TEST(Lifecycle, StartWaitsForTheFirstActiveFrame) {
  Journal j;  // outlives the scene, whose teardown still writes to it
  HeadlessGame game;
  Scene& s = game.GetScene();
  GameObject* o = s.CreateObject("o");
  o->SetActive(false);
  o->AddComponent<Probe>(j, "p");
  game.Frames(3);
  EXPECT_EQ(j, (Journal{"p:created"}));
  o->SetActive(true);
  game.Frames(1);
  EXPECT_EQ(j, (Journal{"p:created", "p:activated", "p:start", "p:frame"}));
}

struct LoggingRender : FrameSystem {
  static constexpr FramePhase kPhase = FramePhase::Render;
  std::vector<std::string>* log = nullptr;
  void Step(Scene& s, float) override { log->push_back(s.InStep() ? "render in" : "render out"); }
};

// The step-end hooks run once a frame, after everything else, outside the step; the
// store's writer relies on that to take a frame's saves as one batch.
TEST(Lifecycle, StepEndHooksRunAfterTheRenderSystemsOutsideTheStep) {
  std::vector<std::string> log;
  Scene s;
  s.Emplace<LoggingRender>().log = &log;
  s.AtStepEnd([&] { log.push_back(s.InStep() ? "end in" : "end out"); });
  EXPECT_FALSE(s.InStep());
  s.Step(0.016f);
  s.Step(0.016f);
  EXPECT_EQ(log, (std::vector<std::string>{"render in", "end out", "render in", "end out"}));
}

TEST(Lifecycle, ReparentingUnderAnInactiveParentDeactivates) {
  Journal j;  // outlives the scene, whose teardown still writes to it
  HeadlessGame game;
  Scene& s = game.GetScene();
  GameObject* hidden = s.CreateObject("hidden");
  hidden->SetActive(false);
  GameObject* o = s.CreateObject("o");
  o->AddComponent<Probe>(j, "p");
  o->SetParent(hidden);
  o->SetParent(nullptr);
  EXPECT_EQ(j, (Journal{"p:created", "p:activated", "p:deactivated", "p:activated"}));
}

TEST(Destroy, DuringTheFrameWalkSkipsTheDeadAndStartsNewcomersNextFrame) {
  Journal j;  // outlives the scene, whose teardown still writes to it
  HeadlessGame game;
  Scene& s = game.GetScene();
  GameObject* a = s.CreateObject("a");
  GameObject* b = s.CreateObject("b");
  GameObject* c = s.CreateObject("c");
  auto* pa = a->AddComponent<Probe>(j, "a");
  b->AddComponent<Probe>(j, "b");
  c->AddComponent<Probe>(j, "c");
  game.Frames(1);
  j.clear();

  bool once = true;
  pa->onFrame = [&] {
    if (!once) return;
    once = false;
    s.Destroy(b);                                      // later in this walk
    s.CreateObject("d")->AddComponent<Probe>(j, "d");  // made during the walk
  };
  game.Frames(1);
  EXPECT_EQ(j, (Journal{"a:frame", "b:deactivated", "b:destroyed", "d:created", "d:activated",
                        "c:frame"}));
  EXPECT_EQ(s.Find("b"), nullptr);
  j.clear();
  game.Frames(1);
  EXPECT_EQ(j, (Journal{"d:start", "a:frame", "c:frame", "d:frame"}));
}

TEST(Destroy, DuringAnEventInvoke) {
  Journal j;  // outlives the scene, whose teardown still writes to it
  HeadlessGame game;
  Scene& s = game.GetScene();
  Event e;
  std::vector<Ref<GameObject>> objects;
  for (int i = 0; i < 3; ++i) {
    GameObject* o = s.CreateObject(test_support::Numbered("o", i));
    objects.emplace_back(o);
    o->AddComponent<Probe>(j, test_support::Numbered("p", i));
  }
  // Each listener acts only on a live object; the first destroys all of them.
  for (int i = 0; i < 3; ++i) {
    e.Add([&, i] {
      if (GameObject* o = objects[static_cast<std::size_t>(i)].Get()) {
        j.push_back(test_support::Numbered("listener", i));
        for (auto& r : objects)
          s.Destroy(r.Get());
        (void)o;
      }
    });
  }
  j.clear();
  e.Invoke();
  EXPECT_EQ(j.front(), "listener0");
  EXPECT_EQ(std::count(j.begin(), j.end(), "listener1"), 0);
  EXPECT_EQ(std::count(j.begin(), j.end(), "listener2"), 0);
  game.Frames(1);
  EXPECT_EQ(s.ObjectCount(), 0u);
}

TEST(Destroy, SubtreeHearsDeactivationThenDestructionAndLeavesItsParentAtOnce) {
  Journal j;  // outlives the scene, whose teardown still writes to it
  HeadlessGame game;
  Scene& s = game.GetScene();
  GameObject* holder = s.CreateObject("holder");
  GameObject* toy = s.CreateObject("toy", holder);
  GameObject* shadow = s.CreateObject("shadow", toy);
  toy->AddComponent<Probe>(j, "toy");
  shadow->AddComponent<Probe>(j, "shadow");
  j.clear();
  s.DestroyChildren(holder);
  EXPECT_EQ(holder->ChildCount(), 0u);
  EXPECT_TRUE(toy->IsDestroyed());  // memory still valid until the frame ends
  EXPECT_EQ(
      j, (Journal{"toy:deactivated", "shadow:deactivated", "toy:destroyed", "shadow:destroyed"}));
  EXPECT_EQ(s.ObjectCount(), 3u);
  game.Frames(1);
  EXPECT_EQ(s.ObjectCount(), 1u);
}

TEST(Destroy, SceneTeardownRunsTheHooks) {
  Journal j;
  {
    Scene s;
    s.CreateObject("o")->AddComponent<Probe>(j, "p");
  }
  EXPECT_EQ(j, (Journal{"p:created", "p:activated", "p:deactivated", "p:destroyed"}));
}

// Positions and transforms at a precision the table's numbers need.
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, WorldAndLocalUnderRotatedAndScaledParents) {
  HeadlessGame game;
  Scene& s = game.GetScene();
  GameObject* p = s.CreateObject("p");
  p->SetLocalPosition({1, 2, 0});
  p->SetLocalEuler({0, 0, 90});
  p->SetLocalScale({2, 3, 1});
  GameObject* c = s.CreateObject("c", p);
  c->SetLocalPosition({1, 1, 0});
  // Scale (2, 3), then a quarter turn: (1, 1) -> (2, 3) -> (-3, 2), then + (1, 2).
  ExpectNear(c->Position(), {-2, 4, 0});

  c->SetPosition({0, 0, 0});
  ExpectNear(c->Position(), {0, 0, 0});
  // turn(scale(L)) = (-1, -2), so scale(L) = (-2, 1) and L = (-1, 1/3).
  ExpectNear(c->LocalPosition(), {-1.0f, 1.0f / 3.0f, 0});

  // A grandchild under a mirrored parent.
  GameObject* g = s.CreateObject("g", c);
  c->SetLocalScale({-1, 1, 1});
  g->SetLocalPosition({1, 0, 0});
  ExpectNear(g->Position(), p->TransformPoint(c->LocalPosition() + Vec3{-1, 0, 0}));
  EXPECT_NEAR(g->LossyScale().x, -2.0f, 1e-4f);
  EXPECT_NEAR(g->LossyScale().y, 3.0f, 1e-4f);
  ExpectNear(g->InverseTransformPoint(g->Position()), {0, 0, 0});
}

TEST(Transform, ReparentKeepingTheWorldPlacement) {
  HeadlessGame game;
  Scene& s = game.GetScene();
  GameObject* a = s.CreateObject("a");
  a->SetLocalPosition({3, -1, 0});
  a->SetLocalEuler({0, 0, 30});
  a->SetLocalScale({2, 2, 1});
  GameObject* o = s.CreateObject("o");
  o->SetLocalPosition({1, 1, 0});
  o->SetLocalEuler({0, 0, 45});
  o->SetParent(a, true);
  ExpectNear(o->Position(), {1, 1, 0});
  EXPECT_NEAR(o->WorldRotationZ(), 45.0f, 1e-4f);
  ExpectNear(o->LossyScale(), {1, 1, 1});
  o->SetParent(nullptr, false);  // keeps the local values instead
  EXPECT_NEAR(o->LocalScale().x, 0.5f, 1e-4f);
}

// The world matrices are cached: every way a placement changes above an object reaches it,
// whether or not the object was asked for its position in between.
TEST(Transform, CachedWorldFollowsEveryChangeAbove) {
  HeadlessGame game;
  Scene& s = game.GetScene();
  GameObject* a = s.CreateObject("a");
  GameObject* b = s.CreateObject("b", a);
  GameObject* c = s.CreateObject("c", b);
  GameObject* d = s.CreateObject("d", c);
  d->SetLocalPosition({1, 0, 0});
  ExpectNear(d->Position(), {1, 0, 0});

  a->SetLocalPosition({10, 0, 0});  // the grandparent's parent moves
  ExpectNear(d->Position(), {11, 0, 0});
  b->SetLocalEuler({0, 0, 90});  // the middle turns; c was never asked
  ExpectNear(d->Position(), {10, 1, 0});
  ExpectNear(d->InverseTransformPoint({10, 1, 0}), {0, 0, 0});
  ExpectNear(c->Position(), {10, 0, 0});
  c->SetLocalScale({3, 3, 1});  // the inverse cached just above must not answer now
  ExpectNear(d->Position(), {10, 3, 0});
  ExpectNear(d->InverseTransformPoint({10, 3, 0}), {0, 0, 0});
  d->SetPosition({10, 6, 0});  // placed through c's inverse
  ExpectNear(d->LocalPosition(), {2, 0, 0});
  d->SetLocalPosition({1, 0, 0});
  b->SetLocalEuler({0, 0, 0});  // only the cached ancestor changes back: c is clean
  ExpectNear(d->Position(), {13, 0, 0});

  GameObject* other = s.CreateObject("other");
  other->SetLocalPosition({0, 100, 0});
  c->SetParent(other, false);  // local values kept, new parent
  ExpectNear(d->Position(), {3, 100, 0});
  c->SetParent(b, true);  // world kept
  ExpectNear(d->Position(), {3, 100, 0});
  ExpectNear(c->Position(), {0, 100, 0});
  a->SetLocalPosition({5, 0, 0});
  ExpectNear(d->Position(), {-2, 100, 0});

  s.Destroy(b);  // a dead subtree leaves its parent: it is placed from the root again
  ExpectNear(d->Position(), {-7, 100, 0});
  EXPECT_EQ(c->Parent(), b);
}

// Lookups by type number answer as dynamic_cast would: exact types, bases, interfaces
// (also ones a type inherits beside Component), misses, and a destroyed component.
struct Greeter {
  virtual ~Greeter() = default;
  virtual int Greet() const = 0;
};
struct BaseThing : Component {};
struct DerivedThing : BaseThing, Greeter {
  int Greet() const override { return 7; }
};
struct OtherThing : Component {};

TEST(Components, LookupByTypeAnswersAsACastWould) {
  HeadlessGame game;
  Scene& s = game.GetScene();
  for (int round = 0; round < 2; ++round) {  // the second round reads the remembered answers
    GameObject* o = s.CreateObject("o");
    auto* other = o->AddComponent<OtherThing>();
    auto* derived = o->AddComponent<DerivedThing>();
    EXPECT_EQ(o->GetComponent<OtherThing>(), other);
    EXPECT_EQ(o->GetComponent<BaseThing>(), derived);
    EXPECT_EQ(o->GetComponent<DerivedThing>(), derived);
    EXPECT_EQ(o->GetComponent<Component>(), other);
    ASSERT_NE(o->GetComponent<Greeter>(), nullptr);
    EXPECT_EQ(o->GetComponent<Greeter>()->Greet(), 7);
    EXPECT_EQ(o->GetComponent<const Greeter>(), o->GetComponent<Greeter>());
    EXPECT_EQ(s.CreateObject("empty")->GetComponent<BaseThing>(), nullptr);
    std::vector<BaseThing*> bases;
    o->GetComponentsInChildren(bases);
    EXPECT_EQ(bases, std::vector<BaseThing*>{derived});
    s.Destroy(derived);
    EXPECT_EQ(o->GetComponent<BaseThing>(), nullptr);
    EXPECT_EQ(o->GetComponent<Greeter>(), nullptr);
    game.Frames(1);
  }
}

struct Manager : Component {
  static inline SingletonSlot<Manager> instance;
  bool registered = false;
  void OnCreated() override {
    registered = instance.TryRegister(this);
    if (!registered) GetScene().Destroy(Object());
  }
};

TEST(Singleton, FirstRegistersDuplicateRemovesItselfAndTeardownClears) {
  {
    HeadlessGame game;
    Scene& s = game.GetScene();
    auto* first = s.CreateObject("m1")->AddComponent<Manager>();
    GameObject* dup = s.CreateObject("m2");
    dup->AddComponent<Manager>();
    EXPECT_EQ(Manager::instance.Get(), first);
    EXPECT_TRUE(dup->IsDestroyed());
  }
  EXPECT_EQ(Manager::instance.Get(), nullptr);
  HeadlessGame again;
  auto* fresh = again.GetScene().CreateObject("m")->AddComponent<Manager>();
  EXPECT_TRUE(fresh->registered);
}

TEST(Template, InstantiateUnderAParentLocallyOrKeepingTheWorld) {
  Journal j;  // outlives the scene, whose teardown still writes to it
  HeadlessGame game;
  Scene& s = game.GetScene();
  const Template toy("Toy", [&](Scene& sc, GameObject* parent) {
    GameObject* root = sc.CreateObject("Toy", parent);
    root->SetLocalPosition({1, 0, 0});
    GameObject* shadow = sc.CreateObject("Shadow", root);
    root->AddComponent<Probe>(j, "root");
    shadow->AddComponent<Probe>(j, "shadow");
    return root;
  });
  GameObject* holder = s.CreateObject("Holder");
  holder->SetLocalPosition({0, 5, 0});
  GameObject* local = s.Instantiate(toy, holder, false);
  ExpectNear(local->Position(), {1, 5, 0});
  EXPECT_EQ(j, (Journal{"root:created", "shadow:created", "root:activated", "shadow:activated"}));
  GameObject* world = s.Instantiate(toy, holder, true);
  ExpectNear(world->Position(), {1, 0, 0});
  EXPECT_EQ(world->Parent(), holder);
  EXPECT_EQ(s.Find("Holder/Toy/Shadow"), local->Child(0));
}

TEST(Find, FirstInHierarchyOrderActiveBeforeInactive) {
  HeadlessGame game;
  Scene& s = game.GetScene();
  GameObject* a = s.CreateObject("Panel");
  GameObject* hiddenButton = s.CreateObject("Button", a);
  a->SetActive(false);
  GameObject* b = s.CreateObject("Panel");
  GameObject* shownButton = s.CreateObject("Button", b);
  EXPECT_EQ(s.Find("Button"), shownButton);
  EXPECT_EQ(s.Find("Panel/Button"), shownButton);
  b->SetActive(false);
  EXPECT_EQ(s.Find("Button"), hiddenButton);  // none active: the first one
  EXPECT_EQ(s.Find("Nothing"), nullptr);
  EXPECT_EQ(s.Find("Panel/Nothing"), nullptr);
}

}  // namespace
}  // namespace engine

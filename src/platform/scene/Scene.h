#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/MainThreadQueue.h"
#include "platform/core/Random.h"
#include "platform/scene/FrameSystem.h"

namespace engine {

class Component;
class GameObject;
class RoutineRunner;
class Template;

// The scene owns every game object (and through them every component), the frame
// systems, the routine runner, the main-thread queue and the random source.
//
// One frame (Step):
//   1. drain the main-thread queue;
//   2. Input systems (pointer events to UI and world);
//   3. OnStart for components that became active and have not started, then OnFrame on
//      every active component in hierarchy order (a snapshot: objects added during the
//      walk start and run next frame);
//   4. routines whose waits have elapsed resume;
//   5. Tween systems;
//   6. destroyed objects are freed;
//   7. Render systems;
//   8. the step-end hooks (AtStepEnd).
// Destroy is deferred: the subtree is dead at once (refs resolve to null, it leaves its
// parent, it gets no more events, frames, routines or tweens) and its memory is freed in
// step 6, so nothing is freed while a loop walks over it.
class Scene {
 public:
  explicit Scene(std::uint64_t seed = 1);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Objects. A new object is active and at the end of its parent's children (or of the
  // roots).
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Destroys every child of `parent` (walking a copy of the list).
  void DestroyChildren(GameObject* parent);

  // Builds a template under `parent`. With keepWorld the template's own placement is taken
  // as a world placement; without it, as the placement under the parent. The new
  // components' hooks run before Instantiate returns.
  GameObject* Instantiate(const Template& tmpl, GameObject* parent, bool keepWorld = false);

  // Brackets the authoring of objects: components added inside get their OnCreated (all of
  // them, in the order they were added) and then their OnActivated (the active ones) only
  // when the outermost scope closes, so that a builder can set every field first.
  class BuildScope {
   public:
    explicit BuildScope(Scene& scene);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Scene& scene_;
  };
  bool IsBuilding() const { return buildDepth_ > 0; }

  const std::vector<GameObject*>& Roots() const { return roots_; }
  // An object by name (the first in hierarchy order, an active one before an inactive one)
  // or by path ("Parent/Child": the first object named Parent that has such a child).
  GameObject* Find(std::string_view path) const;
  // Visits every live object in hierarchy order.
  template <class F>
  void ForEachObject(F&& visit) const {
    for (GameObject* root : roots_)
      VisitTree(root, visit);
  }

  // The frame loop.
  void Step(float dt);
  double Time() const { return time_; }
  float DeltaTime() const { return deltaTime_; }
  std::uint64_t FrameCount() const { return frameCount_; }
  // True while Step runs (from draining the queue to the last render system).
  bool InStep() const { return stepping_; }
  // Runs `hook` at the end of every Step, after the render systems, in the order given
  // (the store hands a frame's saves to its writer here).
  void AtStepEnd(std::function<void()> hook);

  MainThreadQueue& Queue() { return queue_; }
  Random& Rng() { return random_; }
  RoutineRunner& Routines() { return *routines_; }

  // Facilities kept by the scene, one per type. Emplace makes (or replaces) it; Get makes
  // a default one, constructed from the scene, on first use. A facility that derives from
  // FrameSystem and declares `static constexpr FramePhase kPhase` is stepped in that phase.
  template <class T, class... Args>
  T& Emplace(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    AddFacility(std::type_index(typeid(T)), std::move(owned), PhaseOf<T>());
    return ref;
  }
  // Registers an implementation under an interface type: Find<Interface>() answers it
  // (the key-value store, the address opener: one interface, a backend per run).
  template <class Interface, class Impl>
  Interface& Provide(std::unique_ptr<Impl> impl) {
    std::unique_ptr<Interface> owned = std::move(impl);
    Interface& ref = *owned;
    AddFacility(std::type_index(typeid(Interface)), std::move(owned), PhaseOf<Interface>());
    return ref;
  }
  template <class T>
  T& Get() {
    if (T* found = Find<T>()) return *found;
    return Emplace<T>(*this);
  }
  template <class T>
  T* Find() const {
    return static_cast<T*>(FindFacility(std::type_index(typeid(T))));
  }

  // Counts for tests and the soak: live objects and objects waiting to be freed.
  std::size_t ObjectCount() const { return objects_.size(); }

  // A number that changes whenever something that sizes UI rectangles may have changed: a
  // rectangle's anchors, pivot or size, a parent, a component added or destroyed, the
  // screen, a facility. Rectangles keep their sizes while it stays the same.
  std::uint64_t LayoutGeneration() const { return layoutGeneration_; }
  void LayoutChanged() { ++layoutGeneration_; }

 private:
  friend class GameObject;

  struct FacilityBase {
    virtual ~FacilityBase() = default;
  };
  template <class T>
  struct Facility final : FacilityBase {
    explicit Facility(std::unique_ptr<T> p) : ptr(std::move(p)) {}
    std::unique_ptr<T> ptr;
  };
  struct FacilityEntry {
    std::type_index type;
    std::unique_ptr<FacilityBase> owner;
    void* object;
    FrameSystem* system;
    int phase;
  };
  template <class T>
  static constexpr int PhaseOf() {
    if constexpr (requires { T::kPhase; }) {
      return static_cast<int>(T::kPhase);
    } else {
      return -1;
    }
  }
  template <class T>
  void AddFacility(std::type_index type, std::unique_ptr<T> owned, int phase) {
    FrameSystem* system = nullptr;
    if constexpr (std::is_base_of_v<FrameSystem, T>) system = owned.get();
    void* object = owned.get();
    AddFacilityEntry(FacilityEntry{type, std::make_unique<Facility<T>>(std::move(owned)), object,
                                   phase >= 0 ? system : nullptr, phase});
  }
  void AddFacilityEntry(FacilityEntry entry);
  void* FindFacility(std::type_index type) const;
  void StepPhase(FramePhase phase, float dt);
  void StepPhases(float dt);  // steps 1 to 7 of Step

  template <class F>
  static void VisitTree(GameObject* o, F& visit);

  // Hooks.
  void ComponentAdded(Component* c);
  void FlushBuild();
  void RefreshActivation(GameObject* root);
  void QueueStart(Component* c);
  void RunStarts();
  static void ForEachInTree(GameObject* o, std::vector<GameObject*>& out);
  void CollectFrameWalk(GameObject* o);
  void FreeDestroyed();
  void DetachFromParent(GameObject* o);

  std::vector<std::unique_ptr<GameObject>> objects_;  // ownership, in no particular order
  std::vector<std::unique_ptr<Component>> deadComponents_;
  std::vector<GameObject*> roots_;
  std::vector<Component*> pendingCreated_;
  std::vector<Component*> startQueue_;
  std::vector<Component*> startWalk_;
  std::vector<Component*> frameWalk_;
  std::vector<FacilityEntry> facilities_;
  mutable std::vector<const char*> absent_;
  std::uint64_t layoutGeneration_ = 1;  // types FindFacility did not find, see there
  std::unique_ptr<RoutineRunner> routines_;
  MainThreadQueue queue_;
  Random random_;
  std::size_t pendingFrees_ = 0;
  int buildDepth_ = 0;
  bool tearingDown_ = false;
  double time_ = 0.0;
  float deltaTime_ = 0.0f;
  std::uint64_t frameCount_ = 0;
  bool stepping_ = false;
  std::vector<std::function<void()>> stepEnds_;
};

}  // namespace engine

#include "platform/scene/GameObject.h"

namespace engine {
template <class F>
void Scene::VisitTree(GameObject* o, F& visit) {
  visit(o);
  for (GameObject* c : o->Children())
    VisitTree(c, visit);
}
}  // namespace engine

#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Singleton.h"
#include "platform/scene/Template.h"

namespace engine {

Scene::Scene(std::uint64_t seed)
    : routines_(std::make_unique<RoutineRunner>(time_, frameCount_)), random_(seed) {}

Scene::~Scene() {
  tearingDown_ = true;
  // Components hear their deactivation and destruction while every facility still exists;
  // then the routines end, the objects are freed, and the facilities go in reverse order.
  const std::vector<GameObject*> roots = roots_;
  for (GameObject* r : roots)
    Destroy(r);
  routines_->Clear();
  objects_.clear();
  deadComponents_.clear();
  while (!facilities_.empty())
    facilities_.pop_back();
  detail::ClearAllSingletonSlots();
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* o = owned.get();
  objects_.push_back(std::move(owned));
  if (parent && parent->IsDestroyed()) {
    // Nothing can live under a dead parent: the new object is dead on arrival.
    roots_.push_back(o);
    Destroy(o);
    return o;
  }
  o->parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(o);
  o->activeInHierarchy_ = !parent || parent->activeInHierarchy_;
  return o;
}

GameObject* Scene::Instantiate(const Template& tmpl, GameObject* parent, bool keepWorld) {
  if (!tmpl) return nullptr;
  BuildScope scope(*this);
  GameObject* root = tmpl.build_(*this, keepWorld ? nullptr : parent);
  if (root && keepWorld && parent) root->SetParent(parent, true);
  return root;
}

Scene::BuildScope::BuildScope(Scene& scene) : scene_(scene) {
  ++scene_.buildDepth_;
}

Scene::BuildScope::~BuildScope() {
  if (--scene_.buildDepth_ == 0) scene_.FlushBuild();
}

void Scene::ComponentAdded(Component* c) {
  if (buildDepth_ > 0) {
    pendingCreated_.push_back(c);
    return;
  }
  c->created_ = true;
  c->OnCreated();
  if (!c->IsDestroyed() && c->object_->ActiveInHierarchy() && !c->activeHeard_) {
    c->activeHeard_ = true;
    c->OnActivated();
    if (!c->IsDestroyed()) QueueStart(c);
  }
}

void Scene::FlushBuild() {
  // Every component of the build is created before any of them is activated.
  std::vector<Component*> batch;
  batch.swap(pendingCreated_);
  for (Component* c : batch) {
    if (c->IsDestroyed()) continue;
    c->created_ = true;
    c->OnCreated();
  }
  for (Component* c : batch) {
    if (c->IsDestroyed() || c->activeHeard_ || !c->object_->ActiveInHierarchy()) continue;
    c->activeHeard_ = true;
    c->OnActivated();
    if (!c->IsDestroyed()) QueueStart(c);
  }
}

void Scene::RefreshActivation(GameObject* root) {
  root->RefreshActiveInHierarchy();
  std::vector<Component*> touched;
  root->GetComponentsInChildren(touched);
  // Each hook re-reads the current state, so a hook that changes activation further down
  // leaves every component with exactly one call per real change.
  for (Component* c : touched) {
    if (c->IsDestroyed() || !c->created_) continue;
    const bool active = c->object_->ActiveInHierarchy();
    if (active == c->activeHeard_) continue;
    c->activeHeard_ = active;
    if (active) {
      c->OnActivated();
      if (!c->IsDestroyed()) QueueStart(c);
    } else {
      c->OnDeactivated();
    }
  }
}

void Scene::QueueStart(Component* c) {
  if (c->started_ || c->startQueued_) return;
  c->startQueued_ = true;
  startQueue_.push_back(c);
}

void Scene::RunStarts() {
  // A start may activate or make more components; they start in the same pass.
  for (int round = 0; round < 16 && !startQueue_.empty(); ++round) {
    startWalk_.swap(startQueue_);
    for (Component* c : startWalk_) {
      c->startQueued_ = false;
      if (c->IsDestroyed() || c->started_ || !c->activeHeard_) continue;
      c->started_ = true;
      c->OnStart();
    }
    startWalk_.clear();
  }
}

void Scene::Destroy(GameObject* object) {
  if (!object || object->IsDestroyed()) return;
  std::vector<Component*> comps;
  object->GetComponentsInChildren(comps);
  for (Component* c : comps) {
    if (c->IsDestroyed() || !c->created_ || !c->activeHeard_) continue;
    c->activeHeard_ = false;
    c->OnDeactivated();
  }
  if (object->IsDestroyed()) return;  // a hook destroyed it already
  // The hooks may have added to the subtree or moved things out of it: take it afresh.
  // From here every ref to the subtree resolves to null.
  std::vector<GameObject*> tree;
  ForEachInTree(object, tree);
  comps.clear();
  object->GetComponentsInChildren(comps);
  for (GameObject* o : tree)
    o->MarkDestroyed();
  for (Component* c : comps) {
    if (c->IsDestroyed()) continue;
    c->MarkDestroyed();
    if (c->created_) c->OnDestroyed();
  }
  DetachFromParent(object);
  object->parent_ = nullptr;
  object->WorldChanged();
  LayoutChanged();
  ++pendingFrees_;
}

void Scene::ForEachInTree(GameObject* o, std::vector<GameObject*>& out) {
  out.push_back(o);
  for (GameObject* c : o->children_)
    ForEachInTree(c, out);
}

void Scene::Destroy(Component* component) {
  if (!component || component->IsDestroyed()) return;
  if (component->created_ && component->activeHeard_) {
    component->activeHeard_ = false;
    component->OnDeactivated();
    if (component->IsDestroyed()) return;
  }
  component->MarkDestroyed();
  LayoutChanged();
  if (component->created_) component->OnDestroyed();
  auto& list = component->object_->components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == component) {
      deadComponents_.push_back(std::move(*it));
      list.erase(it);
      break;
    }
  }
  ++pendingFrees_;
}

void Scene::DestroyChildren(GameObject* parent) {
  if (!parent) return;
  const std::vector<GameObject*> children = parent->children_;
  for (GameObject* c : children)
    Destroy(c);
}

void Scene::DetachFromParent(GameObject* o) {
  auto& list = o->parent_ ? o->parent_->children_ : roots_;
  std::erase(list, o);
}

void Scene::FreeDestroyed() {
  if (pendingFrees_ == 0) return;
  pendingFrees_ = 0;
  // Nothing may still point at a freed component from the lists of pending work.
  const auto dead = [](const Component* c) { return c->IsDestroyed(); };
  std::erase_if(pendingCreated_, dead);
  std::erase_if(startQueue_, dead);
  deadComponents_.clear();
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->IsDestroyed(); });
}

GameObject* Scene::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  GameObject* firstAny = nullptr;
  GameObject* firstActive = nullptr;
  ForEachObject([&](GameObject* o) {
    if (firstActive || o->Name() != head) return;
    GameObject* target = slash == std::string_view::npos ? o : o->FindChild(path.substr(slash + 1));
    if (!target) return;
    if (!firstAny) firstAny = target;
    if (target->ActiveInHierarchy()) firstActive = target;
  });
  return firstActive ? firstActive : firstAny;
}

void Scene::AddFacilityEntry(FacilityEntry entry) {
  absent_.clear();
  LayoutChanged();
  for (auto& f : facilities_) {
    if (f.type == entry.type) {
      f = std::move(entry);
      return;
    }
  }
  facilities_.push_back(std::move(entry));
}

void* Scene::FindFacility(std::type_index type) const {
  // Type names are compared by address first: a type's name is one string in the program,
  // so this finds it without comparing the other facilities' names character by character.
  // A type asked for and not found is remembered (by its name's address) until the next
  // facility is added, so that asking again for an optional one costs as little.
  const char* name = type.name();
  for (const auto& f : facilities_) {
    if (f.type.name() == name) return f.object;
  }
  for (const char* absent : absent_) {
    if (absent == name) return nullptr;
  }
  for (const auto& f : facilities_) {
    if (f.type == type) return f.object;
  }
  absent_.push_back(name);
  return nullptr;
}

void Scene::StepPhase(FramePhase phase, float dt) {
  const int p = static_cast<int>(phase);
  for (std::size_t i = 0; i < facilities_.size(); ++i) {
    if (facilities_[i].phase == p && facilities_[i].system) facilities_[i].system->Step(*this, dt);
  }
}

void Scene::CollectFrameWalk(GameObject* o) {
  if (!o->activeInHierarchy_) return;
  for (const auto& c : o->components_) {
    if (c->started_ && c->activeHeard_ && !c->IsDestroyed()) frameWalk_.push_back(c.get());
  }
  for (GameObject* ch : o->children_)
    CollectFrameWalk(ch);
}

void Scene::AtStepEnd(std::function<void()> hook) {
  stepEnds_.push_back(std::move(hook));
}

void Scene::Step(float dt) {
  struct Stepping {
    bool& flag;
    explicit Stepping(bool& f) : flag(f) { flag = true; }
    ~Stepping() { flag = false; }
  };
  {
    const Stepping stepping(stepping_);
    StepPhases(dt);
  }
  for (const auto& hook : stepEnds_)
    hook();
}

void Scene::StepPhases(float dt) {
  ++frameCount_;
  deltaTime_ = dt;
  time_ += static_cast<double>(dt);

  queue_.Drain();
  RunStarts();
  StepPhase(FramePhase::Input, dt);
  RunStarts();

  frameWalk_.clear();
  for (GameObject* r : roots_)
    CollectFrameWalk(r);
  for (Component* c : frameWalk_) {
    // Anything destroyed or deactivated earlier in the walk is skipped; its memory is
    // still there until FreeDestroyed below.
    if (c->IsDestroyed() || !c->activeHeard_) continue;
    c->OnFrame(dt);
  }
  frameWalk_.clear();

  routines_->Step();
  StepPhase(FramePhase::Tweens, dt);
  FreeDestroyed();
  StepPhase(FramePhase::Render, dt);
}

}  // namespace engine

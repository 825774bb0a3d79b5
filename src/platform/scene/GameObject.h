#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {

class Scene;

// A node of the scene: a name, an active flag, a parent and ordered children, a transform
// (local position, Euler rotation in degrees, local scale) and components. The scene owns
// every object; an object owns its components. Make objects with Scene::CreateObject.
class GameObject final : public SceneEntity {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  Scene& GetScene() const { return *scene_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Hierarchy. Children are in order; a destroyed child leaves its parent's list at once.
  GameObject* Parent() const { return parent_; }
  const std::vector<GameObject*>& Children() const { return children_; }
  std::size_t ChildCount() const { return children_.size(); }
  GameObject* Child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  // Moves the object under a new parent (null: a root), at the end of its children. With
  // keepWorld the world position, rotation and scale stay as they were.
  void SetParent(GameObject* parent, bool keepWorld = true);
  bool IsChildOf(const GameObject* ancestor) const;
  // A direct child by name, or a path of names ("Panel/Button"); the first match.
  GameObject* FindChild(std::string_view path) const;
  // "Root/Child/Name", for logs and tools.
  std::string Path() const;

  // Activation: an object is active in the hierarchy when it and all its ancestors are.
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Local transform.
  Vec3 LocalPosition() const { return localPosition_; }
  Vec3 LocalEuler() const { return localEuler_; }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p) {
    const bool same = p == localPosition_;
    localPosition_ = p;
    if (!same) TransformChanged();
  }
  void SetLocalEuler(Vec3 degrees) {
    const bool same = degrees == localEuler_;
    localEuler_ = degrees;
    if (!same) TransformChanged();
  }
  void SetLocalScale(Vec3 s) {
    const bool same = s == localScale_;
    localScale_ = s;
    if (!same) TransformChanged();
  }

  // World transform, derived from the parents. Both matrices are kept and made again only
  // after the object's own transform, or one above it, or its parent changed.
  Affine LocalMatrix() const;
  Affine WorldMatrix() const;
  Affine InverseWorldMatrix() const;
  Vec3 Position() const;
  // Sets the world position: the local position becomes whatever puts the object there
  // under its parent's current transform.
  void SetPosition(Vec3 world);
  // The world scale as far as it can be told apart from rotation (the length of each axis).
  Vec3 LossyScale() const;
  // The sum of the z rotations up the hierarchy: the world rotation in the 2D plane.
  float WorldRotationZ() const;
  Vec3 TransformPoint(Vec3 local) const { return WorldMatrix().Apply(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return InverseWorldMatrix().Apply(world); }

  // Components. AddComponent hands the component its hooks according to the scene's build
  // state: during a build (a scene being authored, a template being instantiated) they run
  // when the build ends; otherwise OnCreated (and OnActivated) run inside the call.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  // The first component of type T (a class or an interface), or null.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->IsDestroyed()) continue;
      if (auto* t = ComponentAs<T>(c.get())) return t;
    }
    return nullptr;
  }
  // The first T on this object or its nearest ancestor that has one.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_) {
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  // Every T on this object and its descendants, in hierarchy order.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = true) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
      if (c->IsDestroyed()) continue;
      if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    }
    for (GameObject* ch : children_)
      ch->GetComponentsInChildren(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class Scene;

  void Attach(std::unique_ptr<Component> component);
  void RefreshActiveInHierarchy();
  // Marks the cached matrices of this object and everything below it as stale. A stale
  // object's descendants are all stale too, so the walk stops at one already marked.
  void TransformChanged();
  void WorldChanged();

  Scene* scene_;
  std::string name_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  Vec3 localPosition_{};
  Vec3 localEuler_{};
  Vec3 localScale_{1, 1, 1};
  mutable Affine local_{};
  mutable Affine world_{};
  mutable bool localStale_ = true;
  mutable bool worldStale_ = true;
  mutable Affine inverseWorld_{};
  mutable bool inverseStale_ = true;
};

}  // namespace engine

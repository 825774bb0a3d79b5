/*
 * Keeps a node's place in the hierarchy, its active flags and its cached matrices in step with
 * each other. Changes mark matrices stale down through the children, and reads rebuild them on
 * demand up through the parents. Reparenting and switching activity both end in the scene's
 * RefreshActivation, which updates the flags and then runs the hooks.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

GameObject::~GameObject() = default;

int GameObject::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  const auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void GameObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  // Removed before the clamp, so the index counts only the other siblings: in a list of 3, index 9
  // becomes 2, the last place.
  std::erase(list, this);
  const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
  // A parent taken from the object's own subtree would close a loop, and the walks along parent_
  // would never end.
  if (IsDestroyed() || parent == this || (parent && parent->IsChildOf(this))) return;
  if (parent && parent->IsDestroyed()) return;
  // The world placement has to be read before parent_ changes, since it is derived from the old
  // ancestors.
  const Vec3 worldPos = keepWorld ? Position() : Vec3{};
  const float worldRotZ = keepWorld ? WorldRotationZ() : 0.0f;
  const Vec3 worldScale = keepWorld ? LossyScale() : Vec3{};
  scene_->DetachFromParent(this);
  parent_ = parent;
  (parent ? parent->children_ : scene_->roots_).push_back(this);
  WorldChanged();
  scene_->LayoutChanged();
  if (keepWorld) {
    // Keep the world placement: position exactly, and rotation and scale as far as they
    // can be expressed in the new parent's axes (exact for 2D rotations and axis scales).
    const float parentRotZ = parent ? parent->WorldRotationZ() : 0.0f;
    const Vec3 parentScale = parent ? parent->LossyScale() : Vec3::One();
    // Under a parent scaled to zero on an axis no local scale can restore the world scale, so 0 is
    // used instead of dividing by zero.
    const auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    // (x and y angles are kept as they are)
    SetLocalEuler({localEuler_.x, localEuler_.y, worldRotZ - parentRotZ});
    // A world scale of 2 under a parent scale of 4 gives a local scale of 0.5.
    SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                   safeDiv(worldScale.z, parentScale.z)});
    SetPosition(worldPos);
  }
  scene_->RefreshActivation(this);
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* p = parent_; p; p = p->parent_) {
    if (p == ancestor) return true;
  }
  return false;
}

GameObject* GameObject::FindChild(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (GameObject* c : children_) {
    if (c->name_ != head) continue;
    if (slash == std::string_view::npos) return c;
    // A failed search below one match goes on to the next sibling of the same name, so
    // "Panel/Button" can be found under a second Panel.
    if (GameObject* deeper = c->FindChild(path.substr(slash + 1))) return deeper;
  }
  return nullptr;
}

std::string GameObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || IsDestroyed()) return;
  activeSelf_ = active;
  // Under an inactive parent the object stays inactive in the hierarchy, so no activation hook
  // runs for it.
  scene_->RefreshActivation(this);
}

void GameObject::RefreshActiveInHierarchy() {
  // Reads the parent's stored flag, so the parent must be up to date first; the recursion
  // therefore goes from the top down.
  activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  for (GameObject* c : children_)
    c->RefreshActiveInHierarchy();
}

void GameObject::TransformChanged() {
  localStale_ = true;
  WorldChanged();
}

void GameObject::WorldChanged() {
  if (worldStale_) return;
  worldStale_ = true;
  inverseStale_ = true;
  for (GameObject* c : children_)
    c->WorldChanged();
}

Affine GameObject::LocalMatrix() const {
  if (localStale_) {
    local_ = Affine::Trs(localPosition_, localEuler_, localScale_);
    localStale_ = false;
  }
  return local_;
}

Affine GameObject::WorldMatrix() const {
  if (worldStale_) {
    // Asking the parent first refreshes every stale ancestor, so a fresh object never sits below a
    // stale one. WorldChanged relies on this when it stops early.
    world_ = parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix();
    worldStale_ = false;
  }
  return world_;
}

Affine GameObject::InverseWorldMatrix() const {
  // WorldMatrix clears only worldStale_, so the inverse needs its own flag to notice that the
  // world matrix was rebuilt since.
  if (worldStale_ || inverseStale_) {
    inverseWorld_ = WorldMatrix().Inverse();
    inverseStale_ = false;
  }
  return inverseWorld_;
}

Vec3 GameObject::Position() const {
  if (!parent_) return localPosition_;
  return parent_->WorldMatrix().Apply(localPosition_);
}

void GameObject::SetPosition(Vec3 world) {
  SetLocalPosition(parent_ ? parent_->InverseWorldMatrix().Apply(world) : world);
}

Vec3 GameObject::LossyScale() const {
  const Affine m = WorldMatrix();
  const auto sign = [](float v) { return v < 0.0f ? -1.0f : 1.0f; };
  // Keep the sign of a mirrored axis where the hierarchy only scales (the common case in
  // 2D, a board turned over by a negative scale).
  Vec3 s{m.cx.Length(), m.cy.Length(), m.cz.Length()};
  float sx = 1.0f, sy = 1.0f, sz = 1.0f;
  // Axis lengths carry no sign, so it comes from the product of the local signs up the chain: -2
  // under -1 reads as +2.
  for (const GameObject* o = this; o; o = o->parent_) {
    sx *= sign(o->localScale_.x);
    sy *= sign(o->localScale_.y);
    sz *= sign(o->localScale_.z);
  }
  return {s.x * sx, s.y * sy, s.z * sz};
}

float GameObject::WorldRotationZ() const {
  float z = 0.0f;
  for (const GameObject* o = this; o; o = o->parent_)
    z += o->localEuler_.z;
  return z;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->object_ = this;
  raw->typeId_ = component_type::IdOf(typeid(*raw));
  scene_->LayoutChanged();
  components_.push_back(std::move(component));
  // Comes last because outside a build OnCreated runs inside this call, and the hook must find the
  // component already owned, typed and listed.
  scene_->ComponentAdded(raw);
}

}  // namespace engine

#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"

namespace engine {

namespace {

Vec2 Mul(Vec2 a, Vec2 b) {
  return {a.x * b.x, a.y * b.y};
}

Vec2 ScreenSizeOf(const GameObject* o) {
  if (const Screen* s = o->GetScene().Find<Screen>()) return s->ReferenceSize();
  return {ScreenMapping::kReferenceWidth, ScreenMapping::kReferenceHeight};
}

Rect SafeAreaOf(const GameObject* o) {
  if (const Screen* s = o->GetScene().Find<Screen>()) return s->SafeArea();
  return {{0.0f, 0.0f}, {ScreenMapping::kReferenceWidth, ScreenMapping::kReferenceHeight}};
}

}  // namespace

// The size and whether this is a screen root depend on the rectangles above, the
// components, the parents and the screen; they are worked out again only when the scene's
// layout generation has moved on since they were.
bool RectTransform::Fresh() const {
  const GameObject* o = Object();
  return o && cachedAt_ == o->GetScene().LayoutGeneration();
}

void RectTransform::Cache() const {
  const GameObject* o = Object();
  if (!o) return;
  const std::uint64_t now = o->GetScene().LayoutGeneration();
  screenRoot_ =
      o->GetComponent<Canvas>() && (!o->Parent() || !o->Parent()->GetComponent<RectTransform>());
  if (screenRoot_) {
    // A screen of its own (a canvas at the top of the scene) lays its UI out in the safe
    // area; one carried by a world object (a notice on the table) on the whole screen.
    const Rect area = o->Parent() ? Rect{{0.0f, 0.0f}, ScreenSizeOf(o)} : SafeAreaOf(o);
    safeMin_ = area.min;
    size_ = area.Size();
  } else {
    size_ = Mul(ParentRect().Size(), anchorMax_ - anchorMin_) + sizeDelta_;
  }
  cachedAt_ = now;
}

void RectTransform::Resized() const {
  cachedAt_ = 0;
  // Stretched children cache sizes that follow from this one, so the scene is told as well.
  if (const GameObject* o = Object()) o->GetScene().LayoutChanged();
}

bool RectTransform::IsScreenRoot() const {
  if (!Object()) return false;
  if (!Fresh()) Cache();
  return screenRoot_;
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  // Picks up an outside move while the old anchors still hold; measured against the new ones, the
  // same position would give a different anchored position.
  Sync();
  anchorMin_ = min;
  anchorMax_ = max;
  Resized();
  Apply();
}

void RectTransform::SetIgnoresSafeArea(bool on) {
  Sync();
  ignoresSafeArea_ = on;
  Resized();
  Apply();
}

void RectTransform::SetPivot(Vec2 p) {
  Sync();
  pivot_ = p;
  Resized();
  Apply();
}

Vec2 RectTransform::AnchoredPosition() const {
  Sync();
  return anchored_;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  // Both coordinates are replaced, so there is nothing to read back first.
  anchored_ = p;
  Apply();
}

void RectTransform::SetAnchoredPositionX(float x) {
  // Without this, an outside move in y would be overwritten by the old anchored y.
  Sync();
  anchored_.x = x;
  Apply();
}

void RectTransform::SetSizeDelta(Vec2 d) {
  Sync();
  sizeDelta_ = d;
  Resized();
  Apply();
}

Vec2 RectTransform::Size() const {
  if (!Object()) return Mul(Vec2{}, anchorMax_ - anchorMin_) + sizeDelta_;
  if (!Fresh()) Cache();
  return size_;
}

void RectTransform::SetSize(Vec2 size) {
  SetSizeDelta(size - Mul(ParentRect().Size(), anchorMax_ - anchorMin_));
}

void RectTransform::SetOffsets(Vec2 offsetMin, Vec2 offsetMax) {
  sizeDelta_ = offsetMax - offsetMin;
  // Anchors (0,0)-(1,1) with offsets 10 and -10 give a SizeDelta of -20 and, at pivot 0.5, an
  // anchored position of 10 - 10 = 0.
  anchored_ = offsetMin + Mul(sizeDelta_, pivot_);
  Resized();
  Apply();
}

Rect RectTransform::LocalRect() const {
  if (IsScreenRoot()) return Rect::FromMinSize(safeMin_, Size());
  const Vec2 size = Size();
  const Vec2 min = -Mul(size, pivot_);
  return {min, min + size};
}

Rect RectTransform::ParentRect() const {
  const GameObject* o = Object();
  const GameObject* parent = o ? o->Parent() : nullptr;
  if (!parent) return {};
  if (const auto* rt = parent->GetComponent<RectTransform>()) {
    // A backdrop reaches under the device's insets: it takes the whole screen.
    if (ignoresSafeArea_ && rt->IsScreenRoot()) return {{0.0f, 0.0f}, ScreenSizeOf(parent)};
    return rt->LocalRect();
  }
  // A canvas without a rectangle of its own still spans the screen.
  if (parent->GetComponent<Canvas>()) return {{0.0f, 0.0f}, ScreenSizeOf(parent)};
  return {};
}

Vec2 RectTransform::AnchorReference() const {
  if (IsScreenRoot()) return {};
  const Rect parent = ParentRect();
  // The pivot picks the point between the anchors: anchors 0 and 1 with pivot 0.5 give the
  // parent's middle.
  const Vec2 at{Lerp(anchorMin_.x, anchorMax_.x, pivot_.x),
                Lerp(anchorMin_.y, anchorMax_.y, pivot_.y)};
  return parent.min + Mul(parent.Size(), at);
}

void RectTransform::Sync() const {
  GameObject* o = Object();
  if (!o) return;
  const Vec2 local = o->LocalPosition().XY();
  // An unchanged position means that nothing else moved the object, so anchored_ stands even if
  // the parent has been resized since; recomputing it then would lose the element's place.
  if (synced_ && local == lastWritten_) return;
  anchored_ = local - AnchorReference();
  lastWritten_ = local;
  synced_ = true;
}

void RectTransform::Apply() const {
  GameObject* o = Object();
  if (!o) return;
  if (IsScreenRoot()) {
    // A screen canvas lies on the screen itself: its corner at the origin.
    anchored_ = {};
  }
  const Vec2 local = AnchorReference() + anchored_;
  const Vec3 old = o->LocalPosition();
  o->SetLocalPosition({local.x, local.y, old.z});
  lastWritten_ = local;
  synced_ = true;
}

void RectTransform::Refresh() const {
  Sync();
  Apply();
}

void RectTransform::RefreshUp() const {
  const GameObject* o = Object();
  if (!o) return;
  if (const GameObject* p = o->Parent()) {
    if (const auto* rt = p->GetComponent<RectTransform>()) rt->RefreshUp();
  }
  Refresh();
}

void RectTransform::WorldCorners(Vec2 out[4]) const {
  RefreshUp();
  const Rect r = LocalRect();
  const Affine m = Object()->WorldMatrix();
  out[0] = m.Apply({r.min.x, r.min.y, 0.0f}).XY();
  out[1] = m.Apply({r.max.x, r.min.y, 0.0f}).XY();
  out[2] = m.Apply({r.max.x, r.max.y, 0.0f}).XY();
  out[3] = m.Apply({r.min.x, r.max.y, 0.0f}).XY();
}

Rect RectTransform::ScreenRect() const {
  if (!Object()) return {};
  Vec2 c[4];
  WorldCorners(c);
  // Starts from a real corner; starting from zeros would pull the origin into the bounds.
  Rect r{c[0], c[0]};
  for (const Vec2& p : c) {
    r.min = {std::min(r.min.x, p.x), std::min(r.min.y, p.y)};
    r.max = {std::max(r.max.x, p.x), std::max(r.max.y, p.y)};
  }
  return r;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  if (!Object()) return false;
  RefreshUp();
  const Affine m = Object()->WorldMatrix();
  // A rectangle scaled to nothing (a hidden, scale-0 element) covers no point.
  const float det = m.cx.x * m.cy.y - m.cx.y * m.cy.x;
  if (std::fabs(det) < 1e-8f) return false;
  // Taking the point into local space lets a turned rectangle be tested as an upright one.
  const Vec3 local = m.Inverse().Apply({screen.x, screen.y, m.t.z});
  return LocalRect().Contains(local.XY());
}

}  // namespace engine

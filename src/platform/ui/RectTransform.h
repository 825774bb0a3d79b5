#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/render/Rect.h"
#include "platform/scene/Component.h"

namespace engine {

// The rectangle of a UI element, placed relative to its parent's rectangle.
//
// Anchors are fractions of the parent's rectangle (0,0 its lower-left corner, 1,1 its
// upper-right). With both anchors at one point the element has a fixed size and its pivot
// sits at AnchoredPosition from that point; with anchors apart on an axis the element
// stretches with the parent on that axis and SizeDelta is what it adds to the span. The
// pivot (fractions of the element's own rectangle) is the point the position refers to and
// that rotation and scale turn about.
//
// The object's local position is kept in step both ways: SetAnchoredPosition moves the
// object, and a move of the object itself (a tween, a drag that sets the world position)
// is read back as the new anchored position. When the parent's size changes (a longer
// shelf, a taller screen), Refresh moves the element so that it keeps its place relative to
// its anchors. The UI under a screen canvas is laid out in reference pixels from the
// screen's lower-left corner, so a UI element's world position is its screen position.
//
// A screen canvas's own rectangle is the screen's safe area (Screen::SafeArea: the screen
// less a notch, rounded corners and a home bar), so everything anchored to it stays clear
// of them. A child of the canvas that ignores the safe area (a backdrop, a dimming veil) is
// laid out on the whole screen instead.
class RectTransform : public Component {
 public:
  Vec2 AnchorMin() const { return anchorMin_; }
  Vec2 AnchorMax() const { return anchorMax_; }
  void SetAnchors(Vec2 min, Vec2 max);
  Vec2 Pivot() const { return pivot_; }
  void SetPivot(Vec2 p);
  // On a direct child of a screen canvas: lay it out on the whole screen, under the
  // device's insets too (see above). Elsewhere it changes nothing.
  bool IgnoresSafeArea() const { return ignoresSafeArea_; }
  void SetIgnoresSafeArea(bool on);

  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);
  void SetAnchoredPositionX(float x);
  Vec2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 d);
  // The element's actual size (the anchors' span on the parent plus SizeDelta).
  Vec2 Size() const;
  // Sets SizeDelta so that the actual size becomes `size` in the parent's current size.
  void SetSize(Vec2 size);
  // Places the corners relative to the anchors' corners (handy for stretched elements:
  // anchors (0,0)-(1,1) with offsets (m,m) and (-m,-m) leave a margin m all round).
  void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);

  // The rectangle in the object's own space, relative to the pivot.
  Rect LocalRect() const;
  // The parent's rectangle in the parent's space (a screen canvas's is its safe area, or
  // the whole screen for a child that ignores it).
  Rect ParentRect() const;
  // The four corners in world space (for UI: reference screen pixels), counter-clockwise
  // from the lower-left.
  void WorldCorners(Vec2 out[4]) const;
  // The axis-aligned bounds of the corners: the element's rect on the screen.
  Rect ScreenRect() const;
  // True when the screen point lies inside the (possibly turned) rectangle.
  bool ContainsScreenPoint(Vec2 screen) const;

  // Brings the local position up to date with the parent's size (see above). The layout
  // walks call it parent first; ScreenRect refreshes the element's ancestors itself.
  void Refresh() const;
  // Whether this rectangle is a whole-screen root (a canvas not inside other UI).
  bool IsScreenRoot() const;

 private:
  Vec2 AnchorReference() const;
  void Sync() const;
  void Apply() const;
  void RefreshUp() const;
  bool Fresh() const;
  void Cache() const;
  void Resized() const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100.0f, 100.0f};
  bool ignoresSafeArea_ = false;
  mutable Vec2 anchored_{};
  mutable Vec2 lastWritten_{};
  mutable bool synced_ = false;
  mutable Vec2 size_{};              // Size(), as of the layout generation cachedAt_
  mutable Vec2 safeMin_{};           // a screen root's lower-left corner, the same
  mutable bool screenRoot_ = false;  // IsScreenRoot(), the same
  mutable std::uint64_t cachedAt_ = 0;
};

}  // namespace engine

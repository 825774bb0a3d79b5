/*
 * Small constexpr rectangle arithmetic on two corners, which are stored as given and never
 * reordered.
 */
#pragma once

#include <algorithm>

#include "platform/core/Math.h"

namespace engine {

// An axis-aligned rectangle by its lower-left and upper-right corners (y up).
struct Rect {
  Vec2 min{};
  Vec2 max{};

  static constexpr Rect FromMinSize(Vec2 min, Vec2 size) { return {min, min + size}; }
  static constexpr Rect FromCenterSize(Vec2 center, Vec2 size) {
    return {center - size * 0.5f, center + size * 0.5f};
  }
  constexpr float Width() const { return max.x - min.x; }
  constexpr float Height() const { return max.y - min.y; }
  constexpr Vec2 Size() const { return max - min; }
  constexpr Vec2 Center() const { return (min + max) * 0.5f; }
  // All four edges count as inside, so a zero-width rectangle can contain a point and still be
  // empty.
  constexpr bool Contains(Vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  constexpr bool IsEmpty() const { return max.x <= min.x || max.y <= min.y; }
  // Rectangles that don't meet give crossed corners: x ranges 0 to 2 and 3 to 5 yield min 3, max
  // 2, which IsEmpty reports as empty.
  constexpr Rect Intersect(const Rect& o) const {
    return {{std::max(min.x, o.min.x), std::max(min.y, o.min.y)},
            {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
  }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine

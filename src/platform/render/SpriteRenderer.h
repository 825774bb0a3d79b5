#pragma once

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"

namespace engine {

// Reference pixels per world unit at which a sprite drawn at its own size shows as many
// reference pixels as it has sprite pixels (the main camera's scale at 9:16).
inline constexpr float kSpritePixelsPerUnit = 192.0f;

// A sprite in the world, centred on its object and following the object's world
// transform, tinted by a colour (with alpha). World sprites draw under the UI, lower
// SortingOrder first; equal orders draw in hierarchy order, so a later object is on top.
class SpriteRenderer : public Component {
 public:
  const SpriteHandle& GetSprite() const { return sprite_; }
  void SetSprite(SpriteHandle sprite) { sprite_ = std::move(sprite); }
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  float Alpha() const { return color_.a; }
  void SetAlpha(float a) { color_.a = a; }
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }

  // The size in world units before the object's scale. By default the sprite's own size
  // at kSpritePixelsPerUnit; a size with one side 0 takes that side from the sprite's
  // aspect, and (0, 0) goes back to the default.
  Vec2 Size() const;
  void SetSize(Vec2 worldUnits) { size_ = worldUnits; }

 private:
  SpriteHandle sprite_;
  Color color_ = Color::White();
  Vec2 size_{};
  int sortingOrder_ = 0;
  bool enabled_ = true;
};

}  // namespace engine

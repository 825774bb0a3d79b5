/*
 * Resolves a sprite's world size from the size set on it and its picture's own size.
 */
#include "platform/render/SpriteRenderer.h"

namespace engine {

Vec2 SpriteRenderer::Size() const {
  const Vec2 own = sprite_ ? sprite_->Size() / kSpritePixelsPerUnit : Vec2{1.0f, 1.0f};
  if (size_.x > 0.0f && size_.y > 0.0f) return size_;
  // A 384 x 192 sprite has own (2, 1), so a width of 1 gives a height of 0.5.
  if (size_.x > 0.0f) return {size_.x, size_.x * own.y / own.x};
  if (size_.y > 0.0f) return {size_.y * own.x / own.y, size_.y};
  return own;
}

}  // namespace engine

#pragma once

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace engine {

// A picture filling its RectTransform: a sprite tinted by the colour, or, without a
// sprite, a plain rectangle of the colour (a full-screen fade, a backing).
//
// With slice borders (in sprite pixels) the sprite is nine-sliced: the corners keep their
// shape and the edges and the centre stretch. The borders are drawn at one reference pixel
// per sprite pixel divided by the pixels-per-unit multiplier, so a larger multiplier draws
// thinner borders (a selected tab at 10 shows a fine frame, the others at 1 a thick one).
//
// Images catch touches (RaycastTarget) unless told not to.
class Image : public Graphic {
 public:
  Image() : Graphic(true) {}

  const SpriteHandle& GetSprite() const { return sprite_; }
  void SetSprite(SpriteHandle sprite) { sprite_ = std::move(sprite); }

  SliceBorders GetSliceBorders() const { return borders_; }
  void SetSliceBorders(SliceBorders borders) { borders_ = borders; }
  void SetSliceBorders(float all) { borders_ = {all, all, all, all}; }
  bool IsSliced() const { return sprite_ && !borders_.IsZero(); }

  float PixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
  // Values at or below zero are taken as a very small positive multiplier.
  void SetPixelsPerUnitMultiplier(float m) { pixelsPerUnitMultiplier_ = m > 0.01f ? m : 0.01f; }

  // Draw the (unsliced) sprite at its own aspect, centred in the rectangle, instead of
  // stretched over it. The touch area stays the whole rectangle.
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on) { preserveAspect_ = on; }

 private:
  SpriteHandle sprite_;
  SliceBorders borders_;
  float pixelsPerUnitMultiplier_ = 1.0f;
  bool preserveAspect_ = false;
};

}  // namespace engine

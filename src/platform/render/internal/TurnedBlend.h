#pragma once

#include <SDL.h>

#include <array>

#include "platform/core/Math.h"

// Private to src/platform/render: a turned or mirrored picture blended straight onto a
// software screen, sampled bilinearly and blended with straight alpha as SDL's own turned
// copy does, without the turned copy SDL makes and blends first.
namespace engine::internal {

struct TurnedPicture {
  const Uint8* pixels;  // RGBA32 texels, straight alpha
  int pitch;            // bytes a row
  SDL_Rect source;      // the part of the pixels that is the picture
};

struct TurnedPlacement {
  Vec2 center;    // output pixels, y-down
  Vec2 size;      // the picture's size on the output before the turn
  float degrees;  // counter-clockwise as it looks
  bool flipX;
  bool flipY;
};

// Blends `picture` onto `screen` (RGBA32) within `clip`; `tint` multiplies each channel
// (0 to 255).
void BlendTurned(const TurnedPicture& picture, SDL_Surface& screen, const SDL_Rect& clip,
                 const TurnedPlacement& placement, const std::array<int, 4>& tint);

}  // namespace engine::internal

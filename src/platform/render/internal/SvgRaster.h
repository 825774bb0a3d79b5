#pragma once

// Private to src/platform/render: pictures rasterised from their SVG text, whole or a band
// of rows at a time (so that a large raster can be made over several frames on a thread
// that has other work between them). Safe on several threads at once.

struct SDL_Surface;

namespace engine {
class Sprite;
}

namespace engine::internal {

// The raster of `sprite` `width` pixels wide (32-bit RGBA, as tall as the picture's aspect
// makes it), or null when the rasteriser refuses. The caller frees it.
SDL_Surface* RasterWhole(const Sprite& sprite, int width);

// A raster of the size RasterWhole makes at `width`, for RasterRows to fill (its pixels
// are not cleared: read no row before a band has written it); null when the sprite cannot
// be made in bands (see Sprite::BandSvg) or the surface cannot be made.
SDL_Surface* EmptyRaster(const Sprite& sprite, int width);

// Rasterises rows [top, top + rows) of the raster into the same rows of `into` (made by
// EmptyRaster). False when the rasteriser refuses. The rows are those RasterWhole gives but
// for where a long slanting edge falls, by a fraction of a pixel: the rasteriser steps an
// edge down the picture in fixed point, and its error starts again at each band's top.
bool RasterRows(const Sprite& sprite, int top, int rows, SDL_Surface& into);

}  // namespace engine::internal

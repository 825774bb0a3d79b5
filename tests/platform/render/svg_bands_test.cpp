// Large pictures are made a band of rows at a time over several frames: the bands, wherever
// they fall, put together the raster the rasteriser makes whole. Not to the bit: the
// rasteriser steps each edge down the picture in fixed point, so a long slanting edge lies
// up to about a third of a pixel aside in one or the other; elsewhere they agree to a level
// or two of 255.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/render/Sprite.h"
#include "platform/render/internal/SvgRaster.h"

namespace {

namespace fs = std::filesystem;
using engine::internal::EmptyRaster;
using engine::internal::RasterRows;
using engine::internal::RasterWhole;

// A pixel's worth of difference allowed: three eighths of its cover (where an edge lies a
// third of a pixel aside), on at most one pixel in twenty.
constexpr int kLargest = 96;
constexpr double kShare = 0.05;

// How two rasters differ, their colours weighed by their cover (a pixel nothing covers has
// no colour to see, and the rasteriser gives it its neighbours').
struct Difference {
  bool sameSize = false;
  int largest = 0;     // of any channel of any pixel, in levels of 255
  double share = 0.0;  // of the pixels off by more than two levels
};

Difference Compare(const SDL_Surface& a, const SDL_Surface& b) {
  Difference d;
  if (a.w != b.w || a.h != b.h) return d;
  d.sameSize = true;
  long off = 0;
  for (int y = 0; y < a.h; ++y) {
    const auto* ra = static_cast<const Uint8*>(a.pixels) + static_cast<std::size_t>(y) * a.pitch;
    const auto* rb = static_cast<const Uint8*>(b.pixels) + static_cast<std::size_t>(y) * b.pitch;
    for (int x = 0; x < a.w * 4; x += 4) {
      const int alphaA = ra[x + 3], alphaB = rb[x + 3];
      int pixel = std::abs(alphaA - alphaB);
      for (int c = 0; c < 3; ++c)
        pixel = std::max(pixel, std::abs(ra[x + c] * alphaA - rb[x + c] * alphaB) / 255);
      d.largest = std::max(d.largest, pixel);
      off += pixel > 2;
    }
  }
  d.share = static_cast<double>(off) / (static_cast<double>(a.w) * a.h);
  return d;
}

// Made in bands of growing heights, against the whole; nothing where a band failed.
std::optional<Difference> BandsAgainstWhole(const engine::Sprite& sprite, int width) {
  SDL_Surface* whole = RasterWhole(sprite, width);
  SDL_Surface* bands = EmptyRaster(sprite, width);
  std::optional<Difference> d;
  if (whole && bands) {
    bool made = true;
    for (int top = 0, rows = 37; made && top < bands->h; top += rows, rows += 29)
      made = RasterRows(sprite, top, std::min(rows, bands->h - top), *bands);
    if (made) d = Compare(*whole, *bands);
  }
  SDL_FreeSurface(whole);
  SDL_FreeSurface(bands);
  return d;
}

TEST(SvgBands, EveryPictureOfTheGameMadeInBandsIsThePictureMadeWhole) {
  const fs::path content = fs::path(TOYSWAP_SOURCE_DIR) / "content";
  engine::SpriteLibrary library(content);
  int banded = 0;
  for (const auto& entry : fs::recursive_directory_iterator(content / "sprites")) {
    if (entry.path().extension() != ".svg") continue;
    const std::string path = fs::relative(entry.path(), content / "sprites").generic_string();
    const engine::SpriteHandle sprite = library.Load(path);
    ASSERT_TRUE(sprite) << path;
    if (!sprite->HasBands()) continue;
    ++banded;
    // At its own size, and at one between whole scales.
    const int own = static_cast<int>(sprite->Size().x);
    for (const int width : {own, own * 2 / 3 + 1}) {
      const std::optional<Difference> d = BandsAgainstWhole(*sprite, width);
      ASSERT_TRUE(d && d->sameSize) << path << " at " << width;
      EXPECT_LE(d->largest, kLargest) << path << " at " << width;
      EXPECT_LE(d->share, kShare) << path << " at " << width;
    }
  }
  EXPECT_GT(banded, 100) << "the game's pictures no longer allow bands";
}

// Bands only where a shorter window onto the picture is the same picture cut: a size in
// pixels, a viewBox of the same aspect (anywhere), no aspect rule.
TEST(SvgBands, OnlyWhereTheRootElementAllowsThem) {
  const std::string body =
      R"(><rect x="10" y="5" width="180" height="80" fill="#3366ff"/>)"
      R"(<circle cx="100" cy="50" r="40" fill="#ff6600" opacity="0.5"/></svg>)";
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" )";
  struct Case {
    const char* root;
    bool bands;
  } cases[] = {
      {R"(width="200" height="100")", true},
      {R"(width="400px" height="200px" viewBox="0 0 200 100")", true},
      {R"(viewBox="-20 10 200 100" height="300" width="600")", true},
      {R"(width="200" height="200" viewBox="0 0 200 100")", false},
      {R"(width="2in" height="1in")", false},
      {R"(viewBox="0 0 200 100")", false},
      {R"(width="200" height="100" preserveAspectRatio="none")", false},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto sprite = engine::Sprite::FromSvgText("case", svg + c.root + body, &error);
    ASSERT_TRUE(sprite) << error;
    EXPECT_EQ(sprite->HasBands(), c.bands) << c.root;
    if (!sprite->HasBands()) {
      EXPECT_EQ(EmptyRaster(*sprite, 600), nullptr) << c.root;
      continue;
    }
    const std::optional<Difference> d = BandsAgainstWhole(*sprite, 600);
    ASSERT_TRUE(d && d->sameSize) << c.root;
    EXPECT_LE(d->largest, kLargest) << c.root;
  }
}

}  // namespace

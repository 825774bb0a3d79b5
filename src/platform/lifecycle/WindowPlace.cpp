/*
 * Reads and writes a window rectangle as four integers in the store, and fits such a rectangle to
 * a list of displays. Fitting picks a display by shared area, then clamps the size, then the
 * position; the position's range is computed from the clamped size, so that order matters.
 */
#include "platform/lifecycle/WindowPlace.h"

#include <algorithm>
#include <cstdint>

#include "platform/store/KeyValueStore.h"

namespace engine {
namespace {

std::int64_t Overlap(const WindowPlace& a, const WindowPlace& b) {
  // The sums are made in 64 bits, so a large kept position plus size cannot overflow int.
  // Rectangles that only touch give 0, as do those apart on either axis.
  const std::int64_t w =
      std::min<std::int64_t>(std::int64_t{a.x} + a.width, std::int64_t{b.x} + b.width) -
      std::max(a.x, b.x);
  const std::int64_t h =
      std::min<std::int64_t>(std::int64_t{a.y} + a.height, std::int64_t{b.y} + b.height) -
      std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

std::optional<WindowPlace> LoadWindowPlace(const KeyValueStore& store) {
  using Type = KeyValueStore::Type;
  for (const char* key : {kWindowXKey, kWindowYKey, kWindowWidthKey, kWindowHeightKey}) {
    if (store.TypeOf(key) != Type::Int) return std::nullopt;
  }
  WindowPlace p{store.GetInt(kWindowXKey), store.GetInt(kWindowYKey), store.GetInt(kWindowWidthKey),
                store.GetInt(kWindowHeightKey)};
  if (p.width <= 0 || p.height <= 0) return std::nullopt;
  return p;
}

void SaveWindowPlace(KeyValueStore& store, const WindowPlace& place) {
  store.SetInt(kWindowXKey, place.x);
  store.SetInt(kWindowYKey, place.y);
  store.SetInt(kWindowWidthKey, place.width);
  store.SetInt(kWindowHeightKey, place.height);
}

std::optional<WindowPlace> FitWindowPlace(const WindowPlace& kept,
                                          std::span<const WindowPlace> displays) {
  const WindowPlace* best = nullptr;
  std::int64_t bestOverlap = 0;
  for (const WindowPlace& d : displays) {
    if (d.width <= 0 || d.height <= 0) continue;
    const std::int64_t overlap = Overlap(kept, d);
    // The first usable display is taken even with no overlap, which makes it the fallback; the
    // strict comparison leaves a tie with the earlier display.
    if (!best || overlap > bestOverlap) {
      best = &d;
      bestOverlap = overlap;
    }
  }
  if (!best) return std::nullopt;
  const WindowPlace& d = *best;
  WindowPlace p = kept;
  // The lower bound gives way on a display narrower than the minimum, since std::clamp needs low
  // <= high.
  p.width = std::clamp(p.width, std::min(kMinWindowWidth, d.width), d.width);
  p.height = std::clamp(p.height, std::min(kMinWindowHeight, d.height), d.height);
  if (bestOverlap == 0) {  // off every display: centred on the first one
    p.x = d.x + (d.width - p.width) / 2;
    p.y = d.y + (d.height - p.height) / 2;
  }
  // On a display at x = 0 and 1920 wide, a window 400 wide kept at x = 1800 moves to 1520.
  p.x = std::clamp(p.x, d.x, d.x + d.width - p.width);
  p.y = std::clamp(p.y, d.y, d.y + d.height - p.height);
  return p;
}

}  // namespace engine

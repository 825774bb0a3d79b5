// The desktop window's place kept in the store, fitted to the displays there are: whatever
// the store holds, a place the game takes is a window with a size, and once fitted it lies
// inside one display and is no larger than it.
//
// The input: for each of the four keys a byte choosing its type (none, whole number,
// fraction, text) and four bytes of value; then up to four displays of four 16-bit values
// (what the desktop reports: sizes of a screen, places within a few screens of the origin).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "platform/lifecycle/WindowPlace.h"
#include "platform/store/MemoryStore.h"

namespace fuzz_window {

int Run(const std::uint8_t* data, std::size_t size) {
  std::size_t at = 0;
  const auto take = [&](std::size_t n) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < n; ++i)
      v = (v << 8) | (at < size ? data[at++] : 0u);
    return v;
  };
  engine::MemoryStore store;
  for (const char* key : {engine::kWindowXKey, engine::kWindowYKey, engine::kWindowWidthKey,
                          engine::kWindowHeightKey}) {
    const std::uint32_t kind = take(1) % 4;
    const std::uint32_t bits = take(4);
    if (kind == 1) store.SetInt(key, static_cast<std::int32_t>(bits));
    if (kind == 2) {
      float f = 0.0f;
      std::memcpy(&f, &bits, sizeof f);
      store.SetFloat(key, f);
    }
    if (kind == 3) store.SetString(key, std::to_string(bits));
  }
  std::vector<engine::WindowPlace> displays;
  const std::uint32_t count = take(1) % 5;
  for (std::uint32_t i = 0; i < count; ++i) {
    engine::WindowPlace d;
    d.x = static_cast<std::int16_t>(take(2));
    d.y = static_cast<std::int16_t>(take(2));
    d.width = static_cast<std::int16_t>(take(2));
    d.height = static_cast<std::int16_t>(take(2));
    displays.push_back(d);
  }
  const auto kept = engine::LoadWindowPlace(store);
  if (!kept) return 0;
  FUZZ_REQUIRE(kept->width > 0 && kept->height > 0);
  const auto fitted = engine::FitWindowPlace(*kept, displays);
  if (!fitted) {
    FUZZ_REQUIRE(std::none_of(displays.begin(), displays.end(), [](const engine::WindowPlace& d) {
      return d.width > 0 && d.height > 0;
    }));
    return 0;
  }
  FUZZ_REQUIRE(fitted->width > 0 && fitted->height > 0);
  FUZZ_REQUIRE(std::any_of(displays.begin(), displays.end(), [&](const engine::WindowPlace& d) {
    return fitted->x >= d.x && fitted->y >= d.y && fitted->x + fitted->width <= d.x + d.width &&
           fitted->y + fitted->height <= d.y + d.height;
  }));
  return 0;
}

}  // namespace fuzz_window

#ifndef TOYSWAP_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz_window::Run(data, size);
}
#endif

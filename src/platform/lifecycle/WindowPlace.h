#pragma once

#include <optional>
#include <span>

namespace engine {

class KeyValueStore;

// Where the desktop window was and how big, kept in the store between runs. Window
// coordinates of the desktop: the window's top-left corner and its size.
struct WindowPlace {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const WindowPlace&) const = default;
};

// The store's keys for it.
inline constexpr const char* kWindowXKey = "WindowX";
inline constexpr const char* kWindowYKey = "WindowY";
inline constexpr const char* kWindowWidthKey = "WindowWidth";
inline constexpr const char* kWindowHeightKey = "WindowHeight";

// The smallest window a kept place may ask for.
inline constexpr int kMinWindowWidth = 180;
inline constexpr int kMinWindowHeight = 320;

// The kept place, or nothing when the store holds none (or not all four, or a size that is
// not a size). Saving writes the four keys; the caller flushes.
std::optional<WindowPlace> LoadWindowPlace(const KeyValueStore& store);
void SaveWindowPlace(KeyValueStore& store, const WindowPlace& place);

// A kept place made to fit the displays there are now (each display's usable area): the
// display it overlaps most takes it (the first display when it overlaps none, as when a
// monitor was unplugged), it shrinks to that display's size if it is bigger, and it moves
// inside the display. Nothing when there is no display.
std::optional<WindowPlace> FitWindowPlace(const WindowPlace& kept,
                                          std::span<const WindowPlace> displays);

}  // namespace engine

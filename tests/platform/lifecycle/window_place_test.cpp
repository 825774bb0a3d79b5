/*
 * Saves a window's rectangle to a key store, reads it back, and fits kept rectangles onto the
 * displays now present. Loading gives nothing when a part is missing, of another type or the width
 * is zero. Fitting picks a display, then adjusts size and position until the rectangle lies inside
 * it.
 */
#include "platform/lifecycle/WindowPlace.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/store/MemoryStore.h"

namespace engine {
namespace {

TEST(WindowPlace, KeptInTheStoreOnlyWhenWhole) {
  MemoryStore store;
  EXPECT_FALSE(LoadWindowPlace(store));
  SaveWindowPlace(store, {-40, 25, 600, 1000});
  EXPECT_EQ(LoadWindowPlace(store), (WindowPlace{-40, 25, 600, 1000}));

  store.SetString(kWindowYKey, "25");  // another type: as if missing
  EXPECT_FALSE(LoadWindowPlace(store));
  SaveWindowPlace(store, {0, 0, 0, 900});
  EXPECT_FALSE(LoadWindowPlace(store)) << "no width";
  store.DeleteKey(kWindowXKey);
  SaveWindowPlace(store, {0, 0, 500, 900});
  store.DeleteKey(kWindowHeightKey);
  EXPECT_FALSE(LoadWindowPlace(store));
}

TEST(WindowPlace, FitsOntoTheDisplaysThereAreNow) {
  const std::vector<WindowPlace> two = {{0, 0, 1920, 1050}, {1920, 0, 1280, 1000}};
  struct Case {
    const char* name;
    WindowPlace kept;
    WindowPlace fitted;
  };
  const Case cases[] = {
      {"inside the first: as kept", {100, 50, 540, 960}, {100, 50, 540, 960}},
      {"mostly on the second: there", {1800, 10, 540, 960}, {1920, 10, 540, 960}},
      {"hanging off the bottom: moved up", {100, 500, 540, 960}, {100, 90, 540, 960}},
      {"taller than the display: shrunk", {100, 0, 540, 1600}, {100, 0, 540, 1050}},
      {"a monitor since unplugged: centred on the first", {4000, 0, 540, 960}, {690, 45, 540, 960}},
      {"too small: grown to the least", {10, 10, 20, 30}, {10, 10, 180, 320}},
  };
  // The second case has 120 px of its width on the first display and 420 on the second, so x moves
  // to 1920. Centring gives (1920 - 540) / 2 = 690 and (1050 - 960) / 2 = 45.
  for (const Case& c : cases) {
    EXPECT_EQ(FitWindowPlace(c.kept, two), c.fitted) << c.name;
  }
  EXPECT_FALSE(FitWindowPlace({0, 0, 540, 960}, {}));
  const std::vector<WindowPlace> tiny = {{0, 0, 100, 200}};
  // The display's own size wins over the least size of 180 x 320.
  EXPECT_EQ(FitWindowPlace({0, 0, 540, 960}, tiny), (WindowPlace{0, 0, 100, 200}));
}

}  // namespace
}  // namespace engine

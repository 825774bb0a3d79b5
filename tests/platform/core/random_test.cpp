/*
 * Checks that Random repeats itself for a given seed and keeps to its bounds: integer ranges leave
 * out the upper end, float ranges may include it.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>

namespace engine {
namespace {

TEST(Random, SameSeedSameNumbers) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int x = a.Range(0, 1000);
    EXPECT_EQ(x, b.Range(0, 1000));
    differs |= x != c.Range(0, 1000);
  }
  EXPECT_TRUE(differs);
}

TEST(Random, IntegerRangeIsHalfOpenAndCoversEveryValue) {
  Random r(7);
  std::map<int, int> seen;
  for (int i = 0; i < 4000; ++i)
    ++seen[r.Range(-2, 3)];
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen.begin()->first, -2);
  EXPECT_EQ(seen.rbegin()->first, 2);
  // Five values share 4000 draws, about 800 each, so 600 leaves room for chance.
  for (const auto& [v, n] : seen)
    EXPECT_GT(n, 600) << v;  // roughly even
}

TEST(Random, EmptyAndExtremeIntegerRanges) {
  Random r(1);
  // An empty or reversed range gives its lower bound.
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 1), 5);
  EXPECT_EQ(r.Range(0, 1), 0);
  for (int i = 0; i < 100; ++i) {
    // The width of this range does not fit in an int.
    const int v = r.Range(INT_MIN, INT_MAX);
    EXPECT_LT(v, INT_MAX);
  }
}

TEST(Random, FloatRangeIsClosed) {
  Random r(3);
  // Starting the wrong way round lets the first draw set both.
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    const float v = r.Range(0.0f, 1.0f);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
}

}  // namespace
}  // namespace engine

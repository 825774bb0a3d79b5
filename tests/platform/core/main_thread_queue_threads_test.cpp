#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/core/MainThreadQueue.h"

namespace engine {
namespace {

// Several threads post while the main thread drains: every action runs exactly once, on
// the draining thread, and each thread's actions keep their order.
TEST(MainThreadQueueThreads, ManyPostersOneDrainer) {
  MainThreadQueue q;
  constexpr int kThreads = 6;
  constexpr int kEach = 2000;
  std::vector<int> lastSeen(kThreads, -1);  // touched only on the draining thread
  int ran = 0;
  bool ordered = true;
  const auto mainId = std::this_thread::get_id();
  bool onMain = true;
  std::atomic<int> finished{0};
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        q.Post([&, t, i] {
          ordered &= lastSeen[t] == i - 1;
          lastSeen[t] = i;
          onMain &= std::this_thread::get_id() == mainId;
          ++ran;
        });
      }
      finished.fetch_add(1);
    });
  }
  while (finished.load() < kThreads)
    q.Drain();
  for (auto& p : posters)
    p.join();
  q.Drain();
  EXPECT_EQ(ran, kThreads * kEach);
  EXPECT_TRUE(ordered);
  EXPECT_TRUE(onMain);
  EXPECT_EQ(q.Pending(), 0u);
}

TEST(MainThreadQueueThreads, PostedDuringDrainWaitsForTheNextOne) {
  MainThreadQueue q;
  int second = 0;
  q.Post([&] { q.Post([&] { ++second; }); });
  EXPECT_EQ(q.Drain(), 1u);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(q.Drain(), 1u);
  EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace engine

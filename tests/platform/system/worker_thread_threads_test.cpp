#include "platform/system/WorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(WorkerThread, RunsJobsInOrderOnItsOwnThread) {
  engine::WorkerThread worker("test-worker");
  std::vector<int> order;  // written by the worker only, read after WaitIdle
  std::thread::id ranOn;
  bool sawItself = false;
  for (int i = 0; i < 5; ++i) {
    worker.Post([&, i] {
      order.push_back(i);
      ranOn = std::this_thread::get_id();
      sawItself = worker.IsWorkerThread();
      worker.WaitIdle();  // from the worker: returns at once instead of waiting on itself
    });
  }
  worker.WaitIdle();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_NE(ranOn, std::this_thread::get_id());
  EXPECT_TRUE(sawItself);
  EXPECT_FALSE(worker.IsWorkerThread());
  EXPECT_EQ(worker.Finished(), 5u);
}

TEST(WorkerThread, StopJoinsAndLaterPostsAreDropped) {
  std::atomic<int> ran{0};
  engine::WorkerThread worker;
  worker.WaitIdle();  // nothing posted, no thread: returns at once
  worker.Post([&] { ++ran; });
  worker.WaitIdle();
  worker.Stop();
  worker.Post([&] { ++ran; });
  worker.WaitIdle();
  worker.Stop();
  EXPECT_EQ(ran.load(), 1);
}

}  // namespace

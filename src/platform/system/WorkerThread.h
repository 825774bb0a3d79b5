#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

// One background thread that runs posted jobs in order. The device stand-ins use it for
// the work a real SDK would do off the game's thread. Whoever owns a WorkerThread owns its
// thread: the destructor drops the jobs that have not begun and joins, so a scene facility
// that holds one has no thread left once the facility is gone.
//
// The thread starts with the first job, so an owner that never posts costs no thread.
// Post, WaitIdle and IsWorkerThread may be called from any thread; a job must not destroy
// the WorkerThread that runs it.
class WorkerThread {
 public:
  using Job = std::function<void()>;

  explicit WorkerThread(std::string name = "worker");
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Whether a worker's jobs run on a thread of their own, beside the caller (the desktop),
  // or on the caller's thread as they are posted (the page, which has one thread). Work
  // that would hold the caller up for long asks before it posts.
  static bool HasThreads();
  // The cores this process may run on (its affinity, not the machine's count); 1 where
  // there are no threads.
  static int UsableCores();

  void Post(Job job);
  // Blocks until every job posted before the call has run (not a timed wait: it returns
  // the moment the worker reports the last of them done). From the worker itself it
  // returns at once, since waiting there could never end.
  void WaitIdle();
  // Drops the jobs that have not begun and joins the thread. Later posts are dropped.
  void Stop();

  bool IsWorkerThread() const;
  // How many jobs have finished; tests read it after WaitIdle.
  std::uint64_t Finished() const;

 private:
  void Run();

  const std::string name_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // the worker waits here for jobs or the stop
  std::condition_variable idle_;  // WaitIdle waits here for the finished count
  std::deque<Job> jobs_;
  std::uint64_t posted_ = 0;
  std::uint64_t finished_ = 0;
  bool stopping_ = false;
  std::thread thread_;
  std::thread::id threadId_;
};

// Lowers the calling thread's priority, so that background work yields to the game's
// thread where the two share a core (nothing where the system has no such setting).
void LowerThisThreadsPriority();

}  // namespace engine

#include "platform/system/WorkerThread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <string>
#include <thread>

#include "platform/core/Log.h"

namespace engine {

WorkerThread::WorkerThread(std::string name) : name_(std::move(name)) {}

WorkerThread::~WorkerThread() {
  Stop();
}

bool WorkerThread::HasThreads() {
  return true;
}

int WorkerThread::UsableCores() {
  // A process pinned to fewer cores than the machine has gains nothing from more threads.
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void WorkerThread::Post(Job job) {
  std::unique_lock lock(mutex_);
  if (stopping_ || !job) return;
  jobs_.push_back(std::move(job));
  ++posted_;
  if (!thread_.joinable()) {
    thread_ = std::thread([this] { Run(); });
    threadId_ = thread_.get_id();
  }
  lock.unlock();
  wake_.notify_one();
}

void WorkerThread::WaitIdle() {
  std::unique_lock lock(mutex_);
  if (thread_.joinable() && std::this_thread::get_id() == threadId_) return;
  const std::uint64_t target = posted_;
  idle_.wait(lock, [&] { return finished_ >= target || stopping_; });
}

void WorkerThread::Stop() {
  std::thread joining;
  {
    std::lock_guard lock(mutex_);
    if (stopping_ && !thread_.joinable()) return;
    stopping_ = true;
    // The dropped jobs count as finished so that no WaitIdle is left waiting.
    finished_ += jobs_.size();
    jobs_.clear();
    joining = std::move(thread_);
  }
  wake_.notify_all();
  idle_.notify_all();
  if (joining.joinable()) joining.join();
}

bool WorkerThread::IsWorkerThread() const {
  std::lock_guard lock(mutex_);
  return std::this_thread::get_id() == threadId_;
}

std::uint64_t WorkerThread::Finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

void WorkerThread::Run() {
  // Linux limits a thread's name to 15 characters.
  pthread_setname_np(pthread_self(), name_.substr(0, 15).c_str());
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    try {
      job();
    } catch (const std::exception& e) {
      Log::Error(name_ + ": a job failed: " + e.what());
    } catch (...) {
      Log::Error(name_ + ": a job failed");
    }
    job = nullptr;  // the job's captures die here, outside the lock
    lock.lock();
    ++finished_;
    idle_.notify_all();
  }
}

void LowerThisThreadsPriority() {
  // On Linux a thread's nice value is its own (the thread id names it).
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
}

}  // namespace engine

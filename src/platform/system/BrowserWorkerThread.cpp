// The browser build runs on one thread (the page's), so the worker runs its jobs on the
// caller's thread, in order: a job posted while another runs waits for it to end. By the
// time Post returns every job has run, which is what WaitIdle would have waited for; the
// device stand-ins hand their results to the main-thread queue as they do on the desktop,
// so the game sees them in the same frame as there.
#include <exception>

#include "platform/core/Log.h"
#include "platform/system/WorkerThread.h"

namespace engine {

WorkerThread::WorkerThread(std::string name) : name_(std::move(name)) {}

WorkerThread::~WorkerThread() {
  Stop();
}

bool WorkerThread::HasThreads() {
  return false;
}

int WorkerThread::UsableCores() {
  return 1;
}

void WorkerThread::Post(Job job) {
  if (stopping_ || !job) return;
  jobs_.push_back(std::move(job));
  ++posted_;
  if (threadId_ == std::this_thread::get_id()) return;  // inside a job: it runs next
  threadId_ = std::this_thread::get_id();
  while (!jobs_.empty() && !stopping_) {
    Job next = std::move(jobs_.front());
    jobs_.pop_front();
    try {
      next();
    } catch (const std::exception& e) {
      Log::Error(name_ + ": a job failed: " + e.what());
    } catch (...) {
      Log::Error(name_ + ": a job failed");
    }
    ++finished_;
  }
  threadId_ = std::thread::id();
}

void WorkerThread::WaitIdle() {}

void WorkerThread::Stop() {
  stopping_ = true;
  finished_ += jobs_.size();
  jobs_.clear();
}

bool WorkerThread::IsWorkerThread() const {
  return threadId_ == std::this_thread::get_id();
}

std::uint64_t WorkerThread::Finished() const {
  return finished_;
}

void LowerThisThreadsPriority() {}  // the page has one thread

}  // namespace engine

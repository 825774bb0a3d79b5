#pragma once

#include <coroutine>
#include <cstdint>
#include <vector>

#include "platform/routine/RoutineHandle.h"
#include "platform/scene/Ref.h"

namespace engine {

class Component;

// Waits a routine can make. Waits are measured in game time; a routine resumes in the
// first frame whose time has reached the wait's end, and the time it overshot is carried
// into its next wait, so a run of waits of 0.08 s keeps a steady 0.08 s pace whatever the
// frame rate. Every wait lasts at least until the next frame.
struct WaitSeconds {
  float seconds = 0.0f;
};
struct NextFrame {};

// A routine: a C++20 coroutine that runs across frames.
//   Routine Fill(std::vector<int> items) {
//     for (int i : items) { Make(i); co_await WaitSeconds{0.08f}; }
//   }
//   handle = StartRoutine(Fill(items));   // from a component: bound to it
// A routine does nothing until it is started; an unstarted one is simply dropped.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    // Set by the waits, read by the runner.
    double waitSeconds = 0.0;
    bool waitsTime = false;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    std::suspend_always await_transform(WaitSeconds w) noexcept {
      waitSeconds = w.seconds;
      waitsTime = true;
      return {};
    }
    std::suspend_always await_transform(NextFrame) noexcept {
      waitSeconds = 0.0;
      waitsTime = false;
      return {};
    }
  };

  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

 private:
  friend class RoutineRunner;
  explicit Routine(Handle h) : handle_(h) {}
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  Handle handle_;
};

// Runs the scene's routines; stepped by the frame loop after the components' frames.
class RoutineRunner {
 public:
  explicit RoutineRunner(const double& clock, const std::uint64_t& frame);
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  // Runs the routine's first pass now (up to its first wait) and returns its handle. With
  // an owner, the routine ends (never to resume) once the owner is destroyed.
  RoutineHandle Start(Routine routine, Ref<Component> owner = {});
  // Ends the routine; it never resumes. A routine may stop itself. Harmless on a routine
  // that has ended or on a null handle.
  void Stop(RoutineHandle handle);
  bool IsRunning(RoutineHandle handle) const;
  // Resumes the routines whose waits are over.
  void Step();
  // Ends every routine (scene teardown).
  void Clear();
  std::size_t LiveCount() const;

 private:
  struct Entry {
    std::uint64_t id;
    Routine::Handle handle;
    Ref<Component> owner;
    bool owned;
    double due;              // game time at which the wait ends
    std::uint64_t dueFrame;  // the earliest frame in which it may resume
    bool stopped;
    bool executing;  // inside a resume, perhaps several levels up the stack
  };
  void Resume(Entry& e);
  void Schedule(Entry& e, double base);
  Entry* FindEntry(std::uint64_t id);
  const Entry* FindEntry(std::uint64_t id) const;

  const double& clock_;
  const std::uint64_t& frame_;
  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
};

}  // namespace engine

#pragma once
// Counts every heap allocation of the program: the replaced global operator new below.
// Include it in exactly one file of a benchmark program (the replacements are program-wide
// definitions); read the count with bench::Allocations(), or the calling thread's alone
// with bench::ThreadAllocations().
//
// To find where a counted allocation comes from, a benchmark brackets the code it watches
// with WatchAllocations(true/false); every allocation inside calls AllocationWatched,
// where a debugger can stop:  gdb -ex 'break bench::detail::AllocationWatched' -ex run ...

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
namespace detail {
inline std::atomic<long long> allocations{0};
inline thread_local long long threadAllocations = 0;  // this thread's own
inline std::atomic<bool> watching{false};

[[gnu::noinline]] inline void AllocationWatched() {
  asm volatile("");
}

inline void Count() {
  allocations.fetch_add(1, std::memory_order_relaxed);
  ++threadAllocations;
  if (watching.load(std::memory_order_relaxed)) AllocationWatched();
}

inline void* Allocate(std::size_t size) {
  Count();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
inline void* AllocateAligned(std::size_t size, std::align_val_t align) {
  Count();
  void* p = nullptr;
  const std::size_t a = static_cast<std::size_t>(align) < sizeof(void*)
                            ? sizeof(void*)
                            : static_cast<std::size_t>(align);
  if (posix_memalign(&p, a, size ? size : 1) != 0) throw std::bad_alloc();
  return p;
}
}  // namespace detail

// Every thread's allocations: the game's, and its workers' (the store's writer, the
// picture helpers) meanwhile.
inline long long Allocations() {
  return detail::allocations.load(std::memory_order_relaxed);
}
// The calling thread's own.
inline long long ThreadAllocations() {
  return detail::threadAllocations;
}
inline void WatchAllocations(bool on) {
  detail::watching.store(on, std::memory_order_relaxed);
}
}  // namespace bench

void* operator new(std::size_t size) {
  return bench::detail::Allocate(size);
}
void* operator new[](std::size_t size) {
  return bench::detail::Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  bench::detail::Count();
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  bench::detail::Count();
  return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) {
  return bench::detail::AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return bench::detail::AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}

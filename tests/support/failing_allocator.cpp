#include "tests/support/failing_allocator.h"

#include <atomic>

// The allocator underneath: a sanitizer's, which must see every block it is later asked to free,
// or else the C library's own entry points. This file itself is never instrumented: the
// sanitizer's runtime allocates before its shadow memory exists, through these very functions.
extern "C" {
#ifdef ELLIPSOFIELD_SANITIZER_ALLOCATOR
void* __interceptor_malloc(std::size_t bytes);
void* __interceptor_calloc(std::size_t count, std::size_t bytes);
void __interceptor_free(void* memory);
#define ELLIPSOFIELD_REAL(name) __interceptor_##name
#else
void* __libc_malloc(std::size_t bytes);
void* __libc_calloc(std::size_t count, std::size_t bytes);
void __libc_free(void* memory);
#define ELLIPSOFIELD_REAL(name) __libc_##name
#endif
}

namespace {

using ellipsofield::testing::HeapCall;

// Plain atomics, constant-initialised: the first malloc of the process may come before any
// constructor has run.
std::atomic<bool> armed{false};
std::atomic<int> armedKind{0};
std::atomic<std::size_t> refuseAt{0};  // 0: refuse none
std::atomic<std::size_t> calls{0};
std::atomic<std::size_t> granted{0};
std::atomic<std::size_t> refused{0};
std::atomic<std::size_t> freed{0};

// True when this call of `kind` is the one to refuse; counts it either way.
bool refuseThisCall(HeapCall kind) {
  if (!armed.load(std::memory_order_relaxed) ||
      armedKind.load(std::memory_order_relaxed) != static_cast<int>(kind)) {
    return false;
  }
  const std::size_t number = calls.fetch_add(1, std::memory_order_relaxed) + 1;
  const bool refuse = number == refuseAt.load(std::memory_order_relaxed);
  (refuse ? refused : granted).fetch_add(1, std::memory_order_relaxed);
  return refuse;
}

void arm(HeapCall kind, std::size_t n) {
  armed.store(false);
  calls.store(0);
  granted.store(0);
  refused.store(0);
  freed.store(0);
  armedKind.store(static_cast<int>(kind));
  refuseAt.store(n);
  armed.store(true);
}

}  // namespace

extern "C" {
void* malloc(std::size_t bytes) {
  return refuseThisCall(HeapCall::Malloc) ? nullptr : ELLIPSOFIELD_REAL(malloc)(bytes);
}
void* calloc(std::size_t count, std::size_t bytes) {
  return refuseThisCall(HeapCall::Calloc) ? nullptr : ELLIPSOFIELD_REAL(calloc)(count, bytes);
}
void free(void* memory) {
  if (memory != nullptr && armed.load(std::memory_order_relaxed)) {
    freed.fetch_add(1, std::memory_order_relaxed);
  }
  ELLIPSOFIELD_REAL(free)(memory);
}
}

namespace ellipsofield::testing {

void refuseNthHeapCall(HeapCall kind, std::size_t n) { arm(kind, n); }

void countHeapCalls(HeapCall kind) { arm(kind, 0); }

HeapCounts stopCountingHeapCalls() {
  armed.store(false);
  return {granted.load(), refused.load(), freed.load()};
}

}  // namespace ellipsofield::testing

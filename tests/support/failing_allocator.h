// Refusing one chosen heap allocation of the whole process, the modules it loads included: the
// program that links this library defines malloc, calloc and free itself, in front of the C
// library's (or a sanitizer's, whose allocator then still serves every block).
#pragma once

#include <cstddef>

namespace ellipsofield::testing {

enum class HeapCall { Malloc, Calloc };

// What the heap calls did since the last arming.
struct HeapCounts {
  std::size_t granted = 0;  // blocks handed out by the armed kind of call
  std::size_t refused = 0;
  std::size_t freed = 0;    // non-null blocks given back through free, of any origin
};

// From now on, calls of `kind` are counted and the n-th (from 1) returns null; the other kind
// of call is left alone. Calls made by the counting itself do not exist: it allocates nothing.
void refuseNthHeapCall(HeapCall kind, std::size_t n);
// Counts calls of `kind` and refuses none.
void countHeapCalls(HeapCall kind);
// Stops counting and refusing; returns what was counted since the arming.
HeapCounts stopCountingHeapCalls();

}  // namespace ellipsofield::testing

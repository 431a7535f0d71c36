// One call of the Python package over broadcast inputs: the output's elements in contiguous
// pieces, one thread each, and each piece a chunk at a time through the library's array call,
// so that no broadcast input is ever materialised. Knows nothing of Python: it runs without
// the GIL.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ellipsofield/normal_gravity.h"
#include "python/range_events.h"

namespace ellipsofield::python {

// Doubles laid over the output's shape: element (i0, i1, …) at data + Σ ik·strides[k] bytes. A
// broadcast dimension has stride 0.
struct StridedDoubles {
  char* data = nullptr;
  std::vector<std::ptrdiff_t> strides;
};

struct BroadcastCall {
  std::vector<std::ptrdiff_t> shape;
  std::int64_t size = 0;  // the product of the shape
  StridedDoubles height, latitude;
  bool withLongitude = false;  // false for a method that reads no longitude
  StridedDoubles longitude;
  StridedDoubles gravity;  // the output, written
};

enum class Pass {
  Tally,            // only the range events, nothing written
  Compute,          // only the values
  TallyAndCompute,  // both, in one reading of the inputs
};

// Runs the pass over every element with `workers` threads (at least 1), and returns the
// range events it tallied. The values are the library's whatever the split.
std::array<EventTally, kEventKinds> runBroadcastCall(const NormalGravity& gravity,
                                                     const RangeCheck& check,
                                                     const BroadcastCall& call, Pass pass,
                                                     int workers);

}  // namespace ellipsofield::python

// The fast path: the three gravity methods over many elements at once, with the arithmetic done
// two elements per SSE2 instruction, or four per AVX instruction where the processor has AVX.
// Its code is compiled once for the x86-64 baseline and once for AVX; a FastPath table holds the
// entry points of one of them, and the processor is asked once which one it can run.
//
// The elements go in groups of kGroupLength. The ellipsoidal methods evaluate a group in stages:
// the library calls of a stage for every element of the group, then that stage's arithmetic
// (models/gravity_formulas.h); a lone element goes through the same stages on its own. The Taylor
// series takes the sines of one vector's elements while it finishes the vector before. Each
// element's result has the bits of the per-element functions (taylorSeriesGravity,
// closeApproximationGravity, exactGravity): every operation is the same IEEE double operation on
// the same operands, only interleaved across elements.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "models/gravity_call_constants.h"
#include "models/gravity_settings.h"
#include "models/method_table.h"

namespace ellipsofield {

// The elements of one group: a kernel keeps its intermediate values for this many elements on
// the stack.
inline constexpr int kGroupLength = 64;

// Work that a caller must do once for each element whatever the element holds, handed to a
// kernel so that it runs among the elements' library calls, whose latency leaves room for it,
// instead of in a loop of its own before them. A kernel given a hook calls it exactly once per
// element, before it writes that element's result; an empty hook (call null) is not called.
struct PerElementHook {
  void (*call)(const void* context) = nullptr;
  const void* context = nullptr;
};

// Calls `hook` `times` times, for elements the caller completes itself.
inline void callPerElementHook(const PerElementHook& hook, int times) {
  if (hook.call == nullptr) return;
  for (int done = 0; done < times; ++done) hook.call(hook.context);
}

// The order of a group's library calls: element order, or grouped by the angles' magnitude. The
// library's sine, cosine and arc tangent branch on their argument's magnitude; the predictor
// learns the branches of a narrow signal whose values change little from one step to the next,
// but not of a wider one, where calls made range by range save more than the grouping costs.
// Results are the same either way.
enum class CallOrder { ElementOrder, ByMagnitude };

// The order for a call of `width` elements of a method (its table's groupedFromWidth; element
// order for a code that is no method).
inline CallOrder callOrderForWidth(GravityMethod method, std::int64_t width) {
  const MethodTraits* traits = findMethod(method);
  return traits != nullptr && width >= traits->groupedFromWidth ? CallOrder::ByMagnitude
                                                                : CallOrder::ElementOrder;
}

// A group kernel evaluates elements 0 to n − 1, 0 ≤ n ≤ kGroupLength, of contiguous arrays:
// heights h (m), geodetic latitudes phi (radians) and longitudes lambda (radians; not read by the
// Taylor series, may be null there), and writes gravity × outputScale to gravity[0..n−1]. No
// element is read after its result or a later one is written, so `gravity` may be one of the
// input arrays itself (not an overlapping part of one). `hook` is called once per element.
using GroupKernel = void (*)(const GravityCallConstants& constants, int n, const double* h,
                             const double* phi, const double* lambda, double* gravity,
                             CallOrder order, const PerElementHook& hook);

// Where a group's inputs are read: element i of each input is *heights[i], *latitudes[i] and
// *longitudes[i]; heights are multiplied by heightScale, angles by angleScale.
struct ElementPointers {
  const double* const* heights;
  const double* const* latitudes;
  const double* const* longitudes;  // read only where the method reads longitudes
  double heightScale;
  double angleScale;
};

// The bounds within which an element needs no check: h ≥ 0, h ≤ heightLimit (+∞ for no upper
// bound), |φ| ≤ latitudeBound and |λ| ≤ longitudeBound. A NaN is inside: no comparison holds
// for it.
struct InRangeBounds {
  double heightLimit;
  double latitudeBound;
  double longitudeBound;
};

// A group's inputs, converted, waiting for their gravity.
struct GroupInputs {
  alignas(32) double h[kGroupLength];
  alignas(32) double phi[kGroupLength];
  alignas(32) double lambda[kGroupLength];
};

// Converts and buffers elements from place `from` up to `count` (≤ kGroupLength) into `inputs`
// for as long as each lies within `bounds`; returns the place of the first element that does
// not, or `count`. The widest lanes go first, with one test and one branch for each vector.
using GatherInRange = int (*)(const ElementPointers& elements, int from, int count,
                              const InRangeBounds& bounds, GroupInputs& inputs);

// The entry points of the fast path as compiled for one instruction set.
struct FastPath {
  const char* instructionSet;  // "x86-64", "AVX" or "one lane"
  GroupKernel taylorSeries;
  GroupKernel closeApproximation;
  GroupKernel exact;
  GatherInRange gatherHeightsAndLatitudes;  // for the Taylor series: longitudes are not read
  GatherInRange gatherHeightsLatitudesAndLongitudes;
};

// The table compiled for the x86-64 baseline, which every x86-64 processor runs; in a build with
// ELLIPSOFIELD_ONE_LANE, the one table, which any processor runs.
const FastPath& baselineFastPath();
#ifndef ELLIPSOFIELD_ONE_LANE
// The table compiled for AVX; only for a processor that has it.
const FastPath& avxFastPath();
#endif
// The widest table this processor and its operating system run, as the compiler's runtime found
// when the program or module was loaded.
const FastPath& fastPathForThisProcessor();

// The group kernel of `method` in `table`, or null for a code that is no method.
GroupKernel groupKernel(const FastPath& table, GravityMethod method);

// Gravity of `n` elements group by group with the call's constants and the call order the width
// calls for: `fillGroup(first, count, inputs)` writes the converted inputs of elements first to
// first + count − 1 (m, radians, past any range policy; longitudes only for a method that reads
// them) into `inputs`, and the method's group kernel of `table` writes their gravity to
// gravity[first..]. Nothing is written for a code that is no method.
template <typename FillGroup>
void evaluateInGroups(const FastPath& table, GravityMethod method,
                      const GravityCallConstants& constants, std::size_t n, double* gravity,
                      FillGroup&& fillGroup) {
  const GroupKernel kernel = groupKernel(table, method);
  if (kernel == nullptr) return;
  const CallOrder order =
      callOrderForWidth(method, static_cast<std::int64_t>(std::min<std::size_t>(n, INT64_MAX)));
  const bool longitudes = readsLongitude(method);
  GroupInputs group;
  for (std::size_t first = 0; first < n; first += kGroupLength) {
    const int count = static_cast<int>(std::min<std::size_t>(kGroupLength, n - first));
    fillGroup(first, count, group);
    kernel(constants, count, group.h, group.phi, longitudes ? group.lambda : nullptr,
           gravity + first, order, PerElementHook{});
  }
}

}  // namespace ellipsofield

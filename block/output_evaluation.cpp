#include "block/output_evaluation.h"

#include <algorithm>
#include <cmath>

#include "block/block_data.h"
#include "block/data_cache.h"
#include "block/range_policy.h"
#include "host/host_interface.h"
#include "models/degrees.h"
#include "models/fast_path.h"
#include "models/height_limit.h"
#include "models/in_range_test.h"
#include "models/lone_element.h"
#include "models/method_table.h"

namespace ellipsofield {
namespace {

// What one outputs call looks up before its element loop.
struct OutputCall {
  BlockInstance* S;
  DataCache& cache;
  double heightScale;  // heights are multiplied by it, never divided
  const double* const* heights;
  const double* const* latitudes;
  const double* const* longitudes;  // read by the ellipsoidal methods only
  double* gravity;
  std::int32_t n;  // the call's element count
  // The height-limit check's read of ACTION, for elements that need no other check; empty for
  // the exact method, which reads ACTION only in a range check that acts.
  PerElementHook actionRead;
  // What the gravity formulas take as constant for the call.
  const GravityCallConstants& constants;
  const FastPath& fastPath;  // the processor's kernels and buffering
  CallOrder callOrder;       // for the call's width
};

// One element's height (m) and latitude (radians) after the negative-height check and the
// latitude wrap; latitudeWrapped covers this element only.
struct CheckedElement {
  double h;
  double phi;
  bool latitudeWrapped;
};

// The range policy neither changes nor reports a value inside its range, so each check is called
// only for a value outside it (NaN is inside: the policy leaves it alone too).
CheckedElement checkedHeightAndLatitude(const OutputCall& call, std::int32_t i) {
  CheckedElement element{call.heightScale * *call.heights[i],
                         *call.latitudes[i] * kRadiansPerDegree, false};
  if (element.h < 0.0) checkNegativeHeight(call.S, call.cache, element.h);
  if (std::fabs(element.phi) > kLatitudeWrapBound) {
    wrapLatitude(call.S, call.cache, element.phi, element.latitudeWrapped);
  }
  return element;
}

// The element's longitude (radians), adjusted for a wrapped latitude and wrapped.
double checkedLongitude(const OutputCall& call, std::int32_t i, const CheckedElement& element) {
  double lambda = *call.longitudes[i] * kRadiansPerDegree;
  if (element.latitudeWrapped || std::fabs(lambda) > kLongitudeWrapBound) {
    wrapLongitude(call.S, call.cache, lambda, element.latitudeWrapped);
  }
  return lambda;
}

// True when the height-limit error ends the call at this element; the caller sets the error
// status once the elements before it are written. A warning is given here. ACTION is read for
// every element, so a change between steps takes effect at once.
bool heightLimitStops(const OutputCall& call, double h, const MethodTraits& method) {
  const std::int32_t action = currentAction(call.S);
  if (call.cache.heightLimitWarned != 0 || !(h > method.heightLimit)) return false;  // NaN passes
  if (action == kActionWarning) {
    call.cache.heightLimitWarned = 1;
    warnWithBlockPath(call.S, method.heightLimitWarning);
  }
  return action == kActionError;
}

// The height above which an element needs its checks: the method's limit while a height above
// it can still be reported in this run, else none.
constexpr double silentHeightLimit(const MethodTraits& method, const DataCache& cache) {
  return method.heightLimitWarning != nullptr && cache.heightLimitWarned == 0 ? method.heightLimit
                                                                              : kNoHeightLimit;
}

// The bounds within which every check passes silently: a height that is not negative and not
// above `heightLimit`, with |φ| ≤ π/2 and |λ| ≤ π. For an element within them the whole check
// sequence comes down to the height-limit check's read of ACTION.
InRangeBounds silentBounds(double heightLimit) {
  return {heightLimit, kLatitudeWrapBound, kLongitudeWrapBound};
}

// The elements of the group at `base`, from place `from`, that need no check, buffered by the
// fast path; the caller makes their reads of ACTION. Returns the place of the first element that
// needs its checks, or `count`.
template <GravityMethod kMethod>
int bufferInRange(const OutputCall& call, std::int64_t base, int from, int count,
                  GroupInputs& group) {
  constexpr MethodTraits kTraits = *findMethod(kMethod);
  const ElementPointers elements{call.heights + base, call.latitudes + base,
                                 kTraits.readsLongitude ? call.longitudes + base : nullptr,
                                 call.heightScale, kRadiansPerDegree};
  const GatherInRange gather = kTraits.readsLongitude
                                   ? call.fastPath.gatherHeightsLatitudesAndLongitudes
                                   : call.fastPath.gatherHeightsAndLatitudes;
  return gather(elements, from, count, silentBounds(silentHeightLimit(kTraits, call.cache)), group);
}

// ACTION as the height-limit check reads it, for an element that cannot be reported.
void readAction(const void* S) {
  static_cast<void>(parameterValue(static_cast<const BlockInstance*>(S), ACTION));
}

// The height-limit check's read of ACTION as a per-element hook. Each read looks the parameter
// up in the record again: nothing the host promises keeps the array of one read alive for the
// next, and a warning between them is a call into the host. A record without ACTION at the time
// of a read reads NaN without a host call.
PerElementHook heightLimitActionRead(const BlockInstance* S) { return {readAction, S}; }

// The number of elements in the group that starts at `base`. The index is 64 bits wide: a
// group's start plus kGroupLength passes the largest 32-bit width.
int groupLength(std::int64_t base, std::int32_t n) {
  return static_cast<int>(std::min<std::int64_t>(kGroupLength, n - base));
}

// The element sequence of one method over the call's elements, a group at a time.
// `bufferInRange(base, from, count)` buffers the run of elements from place `from` that need no
// check and returns where it ends; `checkElement(i, j)` runs element i's conversions and checks
// and buffers it at place j of the group, returning false when the height limit ends the call
// at element i. `gravities(count, gravity, task)` writes the gravity of the first `count`
// buffered elements, calling `hook` once per element.
//
// An element of a run still owes the height-limit check's read of ACTION. When the whole group
// is one run nothing else happens in it, so the reads are left to the kernel, among its library
// calls; otherwise each run's reads are made before the next element's checks, keeping every
// read and report in element order.
template <typename BufferInRange, typename CheckElement, typename Gravities>
void groupedOutputs(const OutputCall& call, BufferInRange bufferInRange, CheckElement checkElement,
                    Gravities gravities) {
  for (std::int64_t base = 0; base < call.n; base += kGroupLength) {
    const int count = groupLength(base, call.n);
    double* gravity = call.gravity + base;
    int j = bufferInRange(base, 0, count);
    if (j == count) {
      gravities(count, gravity, call.actionRead);
      continue;
    }
    callPerElementHook(call.actionRead, j);
    while (j < count) {
      if (!checkElement(base + j, j)) {
        // Element base + j and every later one stay as they were.
        gravities(j, gravity, PerElementHook{});
        setErrorStatus(call.S, kHeightLimitError);
        return;
      }
      const int end = bufferInRange(base, j + 1, count);
      callPerElementHook(call.actionRead, end - (j + 1));
      j = end;
    }
    gravities(count, gravity, PerElementHook{});
  }
}

// One method's element sequence: the height and latitude checks, then the longitude's for a
// method that reads it and the height limit's for a method that has one. A method without a
// height limit (the exact method) holds at any height, so no element ends the call, and ACTION
// is read only by a range check that acts.
template <GravityMethod kMethod>
void methodOutputs(const OutputCall& call) {
  static constexpr MethodTraits kTraits = *findMethod(kMethod);
  const GroupKernel kernel = groupKernel(call.fastPath, kMethod);
  GroupInputs group;
  groupedOutputs(
      call,
      [&](std::int64_t base, int from, int count) {
        return bufferInRange<kMethod>(call, base, from, count, group);
      },
      [&](std::int32_t i, int j) {
        const CheckedElement element = checkedHeightAndLatitude(call, i);
        if constexpr (kTraits.readsLongitude) group.lambda[j] = checkedLongitude(call, i, element);
        if constexpr (kTraits.heightLimitWarning != nullptr) {
          if (heightLimitStops(call, element.h, kTraits)) return false;
        }
        group.h[j] = element.h;
        group.phi[j] = element.phi;
        return true;
      },
      [&](int count, double* gravity, const PerElementHook& hook) {
        kernel(call.constants, count, group.h, group.phi,
               kTraits.readsLongitude ? group.lambda : nullptr, gravity, call.callOrder, hook);
      });
}

// A width-1 step, what a scalar signal makes at every step, on its shortest road: when its
// element needs no check, all it owes is the height-limit check's read of ACTION before its
// gravity. The ports are looked at once and no record of the call is made. Returns false,
// having changed nothing, when the call has another element count or its element needs its
// checks, and for a method that validation keeps out.
template <GravityMethod kMethod>
bool loneElementStep(BlockInstance* S, BlockData& data) {
  constexpr MethodTraits kTraits = *findMethod(kMethod);
  const InputSignal heights = inputSignal(S, 0);
  const InputSignal latitudes = inputSignal(S, 1);
  const OutputSignal gravity = outputSignalAndWidth(S, 0);
  std::int32_t n = std::min({heights.width, latitudes.width, gravity.width});
  const InputSignal longitudes = kTraits.readsLongitude ? inputSignal(S, 2) : InputSignal{};
  if (kTraits.readsLongitude) n = std::min(n, longitudes.width);
  if (n != 1) return false;
  const double h = data.heightScale * *heights.elements[0];
  const double phi = *latitudes.elements[0] * kRadiansPerDegree;
  const double lambda = kTraits.readsLongitude ? *longitudes.elements[0] * kRadiansPerDegree : 0.0;
  if (elementOutOfRange(h, phi, lambda, kTraits.readsLongitude,
                        silentBounds(silentHeightLimit(kTraits, data.cache)))) {
    return false;
  }
  if (kTraits.heightLimitWarning != nullptr) static_cast<void>(parameterValue(S, ACTION));
  gravity.signal[0] = loneElementGravity(kMethod, *data.fastPath, h, phi, lambda, data.constants);
  return true;
}

bool loneElementStep(BlockInstance* S, BlockData& data) {
  bool done = false;
  callForMethod(static_cast<GravityMethod>(data.cache.method),
                [&](auto method) { done = loneElementStep<decltype(method)::value>(S, data); });
  return done;
}

// Every element of the call, a group at a time; out of line, so that a width-1 step on the lone
// road sets up no frame for the group and the call's record.
[[gnu::noinline]] void outputsInGroups(BlockInstance* S, BlockData& data) {
  const InputSignal heights = inputSignal(S, 0);
  const InputSignal latitudes = inputSignal(S, 1);
  const OutputSignal gravity = outputSignalAndWidth(S, 0);
  // The element count is the narrowest of the ports the method reads and writes, so that a port
  // narrower than the height input is never read or written beyond its width.
  OutputCall call{S,
                  data.cache,
                  data.heightScale,
                  heights.elements,
                  latitudes.elements,
                  nullptr,
                  gravity.signal,
                  std::min({heights.width, latitudes.width, gravity.width}),
                  PerElementHook{},
                  data.constants,
                  *data.fastPath,
                  CallOrder::ElementOrder};

  const auto method = static_cast<GravityMethod>(data.cache.method);
  const MethodTraits* traits = findMethod(method);
  if (traits == nullptr) return;  // validation keeps any other method out; nothing is written
  // The element count narrows to the longitude input's width too for a method that reads it.
  if (traits->readsLongitude) {
    const InputSignal longitudes = inputSignal(S, 2);
    call.longitudes = longitudes.elements;
    call.n = std::min(call.n, longitudes.width);
  }
  if (call.n <= 0) return;
  // The height-limit check's read of ACTION, for a method that has a height limit.
  if (traits->heightLimitWarning != nullptr) call.actionRead = heightLimitActionRead(S);
  call.callOrder = callOrderForWidth(method, call.n);
  callForMethod(method, [&](auto kMethod) { methodOutputs<decltype(kMethod)::value>(call); });
}

}  // namespace

void mdlComputeOutputs(BlockInstance* S, std::int32_t) {
  auto* data = static_cast<BlockData*>(userData(S));
  if (data == nullptr || loneElementStep(S, *data)) return;
  outputsInGroups(S, *data);
}

}  // namespace ellipsofield

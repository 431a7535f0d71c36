#include "block/output_evaluation.h"

#include <algorithm>
#include <cmath>

#include "block/block_data.h"
#include "block/height_limit.h"
#include "block/range_policy.h"
#include "host/host_interface.h"
#include "models/data_cache.h"
#include "models/degrees.h"
#include "models/double_lanes.h"
#include "models/ellipsoidal_gravity.h"
#include "models/staged_gravity.h"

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
  PerElementTask actionRead;
  // What the staged formulas take as constant for the call.
  const GravityCallConstants& constants;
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
bool heightLimitStops(const OutputCall& call, double h, const char* warning) {
  const std::int32_t action = currentAction(call.S);
  if (call.cache.heightLimitWarned != 0 || !(h > kHeightLimit)) return false;  // NaN passes
  if (action == kActionWarning) {
    call.cache.heightLimitWarned = 1;
    warnWithBlockPath(call.S, warning);
  }
  return action == kActionError;
}

// Up to kStageLength elements of a chunk, in element order, as they stand after the range
// policy, waiting for their gravity. Only the gravity arithmetic, which has no side effects,
// waits: every check, ACTION read and report has run for an element before it is buffered.
struct CheckedChunk {
  alignas(16) double h[kStageLength];
  alignas(16) double phi[kStageLength];
  alignas(16) double lambda[kStageLength];
};

// True when an element needs its checks: all of them pass silently for a height that is not
// negative and, while the height-limit report is still due, not above the limit, with |φ| ≤ π/2
// and |λ| ≤ π when the method reads λ. For any other element the whole check sequence comes down
// to the height-limit check's read of ACTION. One branch per element: the tests are combined
// without short-circuit. A NaN trips none of them, just as no check acts on a NaN.
inline bool needsChecks(double h, double phi, double lambda, bool limitDue) {
  return (h < 0.0) | (std::fabs(phi) > kLatitudeWrapBound) |
         (std::fabs(lambda) > kLongitudeWrapBound) | (limitDue & (h > kHeightLimit));
}

// Whether a height above the limit can still be reported in this run.
template <bool kHasHeightLimit>
bool heightLimitDue(const OutputCall& call) {
  return kHasHeightLimit && call.cache.heightLimitWarned == 0;
}

// An element's inputs in metres and radians, before any check; λ is 0 for the Taylor series.
struct ConvertedElement {
  double h;
  double phi;
  double lambda;
};

template <bool kReadsLongitude>
ConvertedElement convertedElement(const OutputCall& call, std::int32_t i) {
  return {call.heightScale * *call.heights[i], *call.latitudes[i] * kRadiansPerDegree,
          kReadsLongitude ? *call.longitudes[i] * kRadiansPerDegree : 0.0};
}

// Two elements' inputs, converted as convertedElement converts each: one IEEE product apiece.
lanes::Pair convertedPair(const double* const* elements, std::int32_t i, lanes::Pair scale) {
  return lanes::Pair{_mm_set_pd(*elements[i + 1], *elements[i])} * scale;
}

// needsChecks for two elements, bit 0 for the first and bit 1 for the second: the same
// comparisons, which a NaN fails just as it fails each of them there. The scalar form stays for
// the width-1 road and an odd last element: through the pair it cost a width-1 step about 12
// instructions more.
template <bool kReadsLongitude>
int pairNeedsChecks(lanes::Pair h, lanes::Pair phi, lanes::Pair lambda, bool limitDue) {
  const __m128d signBit = _mm_set1_pd(-0.0);
  __m128d needs = _mm_or_pd(
      _mm_cmplt_pd(h.v, _mm_setzero_pd()),
      _mm_cmpgt_pd(_mm_andnot_pd(signBit, phi.v), _mm_set1_pd(kLatitudeWrapBound)));
  if constexpr (kReadsLongitude) {
    needs = _mm_or_pd(needs, _mm_cmpgt_pd(_mm_andnot_pd(signBit, lambda.v),
                                          _mm_set1_pd(kLongitudeWrapBound)));
  }
  if (limitDue) needs = _mm_or_pd(needs, _mm_cmpgt_pd(h.v, _mm_set1_pd(kHeightLimit)));
  return _mm_movemask_pd(needs);
}

// Buffers elements from place `from` of the chunk at `base` onwards for as long as none needs
// its checks; the caller makes their reads of ACTION. Returns the place of the first element that
// needs the checks, or `count`. Elements are taken two at a time, with one test and one branch
// for the pair. Nothing is fetched ahead: the processor's own prefetching follows the inputs of
// a wide signal, and prefetches issued here made the Taylor series 0.8 ns per element slower.
template <bool kReadsLongitude, bool kHasHeightLimit>
int bufferElementsInRange(const OutputCall& call, std::int32_t base, int from, int count,
                          CheckedChunk& chunk) {
  const bool limitDue = heightLimitDue<kHasHeightLimit>(call);
  const lanes::Pair heightScale = lanes::Pair::splat(call.heightScale);
  const lanes::Pair radiansPerDegree = lanes::Pair::splat(kRadiansPerDegree);
  int j = from;
  for (; j + 1 < count; j += 2) {
    const std::int32_t i = base + j;
    const lanes::Pair h = convertedPair(call.heights, i, heightScale);
    const lanes::Pair phi = convertedPair(call.latitudes, i, radiansPerDegree);
    lanes::Pair lambda = lanes::Pair::splat(0.0);
    if constexpr (kReadsLongitude) lambda = convertedPair(call.longitudes, i, radiansPerDegree);
    const int needs = pairNeedsChecks<kReadsLongitude>(h, phi, lambda, limitDue);
    if ((needs & 1) != 0) return j;
    if (needs != 0) {  // only the second needs its checks: the first is buffered alone
      _mm_storel_pd(chunk.h + j, h.v);
      _mm_storel_pd(chunk.phi + j, phi.v);
      if constexpr (kReadsLongitude) _mm_storel_pd(chunk.lambda + j, lambda.v);
      return j + 1;
    }
    h.storeUnaligned(chunk.h + j);
    phi.storeUnaligned(chunk.phi + j);
    if constexpr (kReadsLongitude) lambda.storeUnaligned(chunk.lambda + j);
  }
  if (j < count) {  // an odd last element
    const ConvertedElement element = convertedElement<kReadsLongitude>(call, base + j);
    if (needsChecks(element.h, element.phi, element.lambda, limitDue)) return j;
    chunk.h[j] = element.h;
    chunk.phi[j] = element.phi;
    if constexpr (kReadsLongitude) chunk.lambda[j] = element.lambda;
    ++j;
  }
  return j;
}

// Four elements' inputs, converted as convertedElement converts each.
ELLIPSOFIELD_FOUR_LANES inline __m256d convertedQuad(const double* const* elements,
                                                     std::int32_t i, __m256d scale) {
  return _mm256_mul_pd(
      _mm256_set_pd(*elements[i + 3], *elements[i + 2], *elements[i + 1], *elements[i]), scale);
}

// bufferElementsInRange four elements at a time, for a processor with AVX: the same products
// and comparisons, a NaN failing each of them there too, with one test and one branch for every
// four elements. Stops at the first four that hold an element needing its checks, or that the
// chunk cannot fill, and leaves them to the caller.
template <bool kReadsLongitude, bool kHasHeightLimit>
ELLIPSOFIELD_FOUR_LANES int bufferFourElementsInRange(const OutputCall& call, std::int32_t base,
                                                      int from, int count, CheckedChunk& chunk) {
  const bool limitDue = heightLimitDue<kHasHeightLimit>(call);
  const __m256d heightScale = _mm256_set1_pd(call.heightScale);
  const __m256d radiansPerDegree = _mm256_set1_pd(kRadiansPerDegree);
  const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffff));
  int j = from;
  for (; j + 3 < count; j += 4) {
    const std::int32_t i = base + j;
    const __m256d h = convertedQuad(call.heights, i, heightScale);
    const __m256d phi = convertedQuad(call.latitudes, i, radiansPerDegree);
    __m256d needs = _mm256_or_pd(
        _mm256_cmp_pd(h, _mm256_setzero_pd(), _CMP_LT_OQ),
        _mm256_cmp_pd(_mm256_and_pd(phi, magnitude), _mm256_set1_pd(kLatitudeWrapBound),
                      _CMP_GT_OQ));
    __m256d lambda = _mm256_setzero_pd();
    if constexpr (kReadsLongitude) {
      lambda = convertedQuad(call.longitudes, i, radiansPerDegree);
      needs = _mm256_or_pd(needs, _mm256_cmp_pd(_mm256_and_pd(lambda, magnitude),
                                                _mm256_set1_pd(kLongitudeWrapBound), _CMP_GT_OQ));
    }
    if (limitDue) {
      needs = _mm256_or_pd(needs, _mm256_cmp_pd(h, _mm256_set1_pd(kHeightLimit), _CMP_GT_OQ));
    }
    // The pairs take these four again from their first, up to the one that needs its checks.
    if (_mm256_movemask_pd(needs) != 0) return j;
    _mm256_storeu_pd(chunk.h + j, h);
    _mm256_storeu_pd(chunk.phi + j, phi);
    if constexpr (kReadsLongitude) _mm256_storeu_pd(chunk.lambda + j, lambda);
  }
  return j;
}

// The elements from `from` that need no check, four at a time where the processor has AVX,
// then two at a time.
template <bool kReadsLongitude, bool kHasHeightLimit>
int bufferInRange(const OutputCall& call, std::int32_t base, int from, int count,
                  CheckedChunk& chunk) {
  const int j = call.constants.fourLanes
                    ? bufferFourElementsInRange<kReadsLongitude, kHasHeightLimit>(
                          call, base, from, count, chunk)
                    : from;
  return bufferElementsInRange<kReadsLongitude, kHasHeightLimit>(call, base, j, count, chunk);
}

// ACTION as the height-limit check reads it, for an element that cannot be reported.
void readAction(const void* action) {
  static_cast<void>(mxGetScalar(static_cast<const mxArray*>(action)));
}

// The height-limit check's read of ACTION as a task. The host swaps a parameter's array only
// between callbacks, so the array looked up here is the one every read of this call would find.
// A record without ACTION gets none: ACTION then reads as NaN without a host call.
PerElementTask heightLimitActionRead(const BlockInstance* S) {
  const mxArray* action = param(S, ACTION);
  return action == nullptr ? PerElementTask{} : PerElementTask{readAction, action};
}

// The number of elements in the chunk that starts at `base`.
int chunkLength(std::int32_t base, std::int32_t n) {
  return static_cast<int>(std::min<std::int32_t>(kStageLength, n - base));
}

// The element sequence of one method over the call's elements, a chunk at a time.
// `bufferInRange(base, from, count)` buffers the run of elements from place `from` that need no
// check and returns where it ends; `checkElement(i, j)` runs element i's conversions and checks
// and buffers it at place j of the chunk, returning false when the height limit ends the call
// at element i. `gravities(count, gravity, task)` writes the gravity of the first `count`
// buffered elements, running `task` once per element.
//
// An element of a run still owes the height-limit check's read of ACTION. When the whole chunk
// is one run nothing else happens in it, so the reads are left to the kernel, among its library
// calls; otherwise each run's reads are made before the next element's checks, keeping every
// read and report in element order.
template <typename BufferInRange, typename CheckElement, typename Gravities>
void chunkedOutputs(const OutputCall& call, BufferInRange bufferInRange, CheckElement checkElement,
                    Gravities gravities) {
  for (std::int32_t base = 0; base < call.n; base += kStageLength) {
    const int count = chunkLength(base, call.n);
    double* gravity = call.gravity + base;
    int j = bufferInRange(base, 0, count);
    if (j == count) {
      gravities(count, gravity, call.actionRead);
      continue;
    }
    runPerElementTask(call.actionRead, j);
    while (j < count) {
      if (!checkElement(base + j, j)) {
        // Element base + j and every later one stay as they were.
        gravities(j, gravity, PerElementTask{});
        setErrorStatus(call.S, kHeightLimitError);
        return;
      }
      const int end = bufferInRange(base, j + 1, count);
      runPerElementTask(call.actionRead, end - (j + 1));
      j = end;
    }
    gravities(count, gravity, PerElementTask{});
  }
}

void taylorSeriesOutputs(const OutputCall& call) {
  CheckedChunk chunk;
  chunkedOutputs(
      call,
      [&](std::int32_t base, int from, int count) {
        return bufferInRange<false, true>(call, base, from, count, chunk);
      },
      [&](std::int32_t i, int j) {
        const CheckedElement element = checkedHeightAndLatitude(call, i);
        if (heightLimitStops(call, element.h, kTaylorHeightLimitWarning)) return false;
        chunk.h[j] = element.h;
        chunk.phi[j] = element.phi;
        return true;
      },
      [&](int count, double* gravity, const PerElementTask& task) {
        stagedTaylorSeriesGravity(call.constants, count, chunk.h, chunk.phi, gravity, task);
      });
}

void closeApproximationOutputs(const OutputCall& call) {
  CheckedChunk chunk;
  chunkedOutputs(
      call,
      [&](std::int32_t base, int from, int count) {
        return bufferInRange<true, true>(call, base, from, count, chunk);
      },
      [&](std::int32_t i, int j) {
        const CheckedElement element = checkedHeightAndLatitude(call, i);
        const double lambda = checkedLongitude(call, i, element);
        if (heightLimitStops(call, element.h, kCloseApproximationHeightLimitWarning)) {
          return false;
        }
        chunk.h[j] = element.h;
        chunk.phi[j] = element.phi;
        chunk.lambda[j] = lambda;
        return true;
      },
      [&](int count, double* gravity, const PerElementTask& task) {
        stagedCloseApproximationGravity(call.constants, count, chunk.h, chunk.phi, chunk.lambda,
                                        gravity, task);
      });
}

// The exact method holds at any height: no height limit, so no element ends the call, and
// ACTION is read only by a range check that acts.
void exactOutputs(const OutputCall& call) {
  CheckedChunk chunk;
  chunkedOutputs(
      call,
      [&](std::int32_t base, int from, int count) {
        return bufferInRange<true, false>(call, base, from, count, chunk);
      },
      [&](std::int32_t i, int j) {
        const CheckedElement element = checkedHeightAndLatitude(call, i);
        chunk.lambda[j] = checkedLongitude(call, i, element);
        chunk.h[j] = element.h;
        chunk.phi[j] = element.phi;
        return true;
      },
      [&](int count, double* gravity, const PerElementTask& task) {
        stagedExactGravity(call.constants, count, chunk.h, chunk.phi, chunk.lambda, gravity, task);
      });
}

// The two ellipsoidal methods read the longitude input too. The element count narrows to the
// longitude input's width as well.
void ellipsoidalOutputs(OutputCall& call, void (*outputs)(const OutputCall&)) {
  const InputSignal longitudes = inputSignal(call.S, 2);
  call.longitudes = longitudes.elements;
  call.n = std::min(call.n, longitudes.width);
  if (call.n <= 0) return;
  outputs(call);
}

// A width-1 step, what a scalar signal makes at every step, on its shortest road: when its
// element needs no check, all it owes is the height-limit check's read of ACTION before its
// gravity. The ports are looked at once and no record of the call is made. Returns false,
// having changed nothing, when the call has another element count or its element needs its
// checks, and for a method that validation keeps out.
bool loneElementStep(BlockInstance* S, BlockData& data) {
  const auto method = static_cast<GravityMethod>(data.cache.method);
  const bool readsLongitude = method != GravityMethod::TaylorSeries;
  const InputSignal heights = inputSignal(S, 0);
  const InputSignal latitudes = inputSignal(S, 1);
  const OutputSignal gravity = outputSignalAndWidth(S, 0);
  std::int32_t n = std::min({heights.width, latitudes.width, gravity.width});
  const InputSignal longitudes = readsLongitude ? inputSignal(S, 2) : InputSignal{};
  if (readsLongitude) n = std::min(n, longitudes.width);
  if (n != 1) return false;
  const double h = data.heightScale * *heights.elements[0];
  const double phi = *latitudes.elements[0] * kRadiansPerDegree;
  const double lambda = readsLongitude ? *longitudes.elements[0] * kRadiansPerDegree : 0.0;
  const bool limitDue = method != GravityMethod::Exact && data.cache.heightLimitWarned == 0;
  if (needsChecks(h, phi, lambda, limitDue)) return false;
  switch (method) {
    case GravityMethod::TaylorSeries:
      static_cast<void>(parameterValue(S, ACTION));
      gravity.signal[0] = taylorSeriesGravity(h, phi, data.constants);
      return true;
    case GravityMethod::CloseApproximation:
      static_cast<void>(parameterValue(S, ACTION));
      gravity.signal[0] = closeApproximationGravity(h, phi, lambda, data.constants);
      return true;
    case GravityMethod::Exact:
      // Through the staged formulas, one lane wide. The library calls for ψ and δ, which do not
      // wait on the point's geometry, then overlap those for β: a width-1 exact step measured 20
      // to 30 ns faster than through the per-element method. The Taylor series and the close
      // approximation have no such calls, and their per-element forms give the same bits
      // without the staging's set-up.
      stagedExactGravity(data.constants, 1, &h, &phi, &lambda, gravity.signal);
      return true;
  }
  return false;
}

// Every element of the call, a chunk at a time; out of line, so that a width-1 step on the lone
// road sets up no frame for the chunk and the call's record.
[[gnu::noinline]] void outputsInChunks(BlockInstance* S, BlockData& data) {
  const InputSignal heights = inputSignal(S, 0);
  const InputSignal latitudes = inputSignal(S, 1);
  const OutputSignal gravity = outputSignalAndWidth(S, 0);
  GravityCallConstants constants = data.constants;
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
                  PerElementTask{},
                  constants};

  switch (static_cast<GravityMethod>(data.cache.method)) {
    case GravityMethod::TaylorSeries:
      if (call.n <= 0) return;
      call.actionRead = heightLimitActionRead(S);
      constants.groupCallsByMagnitude = call.n >= kTaylorGroupedCallsFromWidth;
      taylorSeriesOutputs(call);
      return;
    case GravityMethod::CloseApproximation:
      call.actionRead = heightLimitActionRead(S);
      constants.groupCallsByMagnitude = call.n >= kGroupedCallsFromWidth;
      ellipsoidalOutputs(call, closeApproximationOutputs);
      return;
    case GravityMethod::Exact:
      constants.groupCallsByMagnitude = call.n >= kGroupedCallsFromWidth;
      ellipsoidalOutputs(call, exactOutputs);
      return;
  }
  // Validation keeps any other method out; nothing is written.
}

}  // namespace

void mdlComputeOutputs(BlockInstance* S, std::int32_t) {
  auto* data = static_cast<BlockData*>(userData(S));
  if (data == nullptr || loneElementStep(S, *data)) return;
  outputsInChunks(S, *data);
}

}  // namespace ellipsofield

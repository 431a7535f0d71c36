// The three gravity methods evaluated for a block of elements at once, with the arithmetic done
// two elements per SSE2 instruction, or four per AVX instruction for the ellipsoidal methods
// where the processor has AVX. The ellipsoidal methods go in stages: the library calls of a
// stage for every element of the block, then that stage's arithmetic; a lone element goes
// through the same stages on its own. The Taylor series takes the sines of one pair while it
// finishes the pair before. Each element's result has the same
// bits as the per-element functions (taylorSeriesGravity, closeApproximationGravity,
// exactGravity): every operation is the same IEEE double operation on the same operands, only
// interleaved across elements.
#pragma once

#include "models/data_cache.h"

namespace ellipsofield {

// Elements evaluated by one call of a staged kernel; the kernels keep their intermediate values
// for this many elements on the stack.
inline constexpr int kStageLength = 64;

// From this many elements in one outputs call on, the ellipsoidal kernels should make their
// library calls grouped by angle magnitude (groupCallsByMagnitude). The library functions branch
// on their argument's magnitude; the predictor learns the branches of a narrow signal whose
// values change little from one step to the next, but not of a wider one, where grouping the
// calls saves more than the grouping costs. Measured on x86-64 with four lanes, ns per element
// in element order against grouped: close approximation 65.5 against 70.5 at 1024 elements,
// even near 3500, 75 against 71 at 4096, 86.5 against 75 from 16384 on; exact 98 against 105 at
// 1024, 108 against 105 at 4096, 127 against 107 from 65536 on.
inline constexpr int kGroupedCallsFromWidth = 4096;

// Everything that is constant for one outputs call, formed once from the cache. Only values
// that give the same bits as the per-element formulas are formed here: reciprocals of
// constants, constant prefixes of left-to-right products, q0 and the rotation rate.
struct StagedGravityConstants {
  double outputScale;  // 1 for m/s², 3.280839895013123 for ft/s²

  // Taylor series
  double equatorialGravity;    // γe (m/s²)
  double somiglianaConstant;   // k
  double eccentricitySquared;  // e²
  double semiMajorAxis;        // a (m)
  double flattening;           // f = 1 / (1/f)
  double taylorLinearFactor;   // (m + f) + 1, where m = (b/GM) × ω × ω × a × a
  double semiMajorAxisSquared; // a × a (m²)

  // Ellipsoidal components
  double e2;                   // E² as the caller formed it (m²)
  double linearEccentricity;   // E (m)
  double axisRatioSquared;     // (b/a) × (b/a), standing for 1 − e²
  double inverseE;             // 1 / E (1/m)
  double inverseE2;            // 1 / E² (1/m²)
  double q0;                   // q at u = b
  double rotationRate;         // ωr: fixed or precessing at the cache's date (rad/s)
  double aaOmegaOmega;         // a × a × ωr × ωr, the prefix of γβ's numerator (m²/s²)
  double gm;                   // GM in use (m³/s²)
  bool centrifugal;            // false when NO_CENTRIFUGAL leaves cu and cβ at 0

  // Exact method
  double oneMinusFlattening;   // g = 1 − 1/(1/f)

  // Whether the ellipsoidal kernels group their library calls by angle magnitude; chosen by
  // the caller for the call's width (kGroupedCallsFromWidth). Results are the same either way.
  bool groupCallsByMagnitude;
  // Whether the ellipsoidal kernels do their arithmetic four elements per instruction (AVX)
  // instead of two (SSE2); set where the processor has it. Results are the same either way.
  bool fourLanes;
};

// Work that a caller must do once for each element whatever the element holds (the outputs
// callback reads a host parameter for every element), handed to a kernel so that it runs among
// the elements' library calls, whose latency leaves room for it, instead of in a loop of its own
// before them. A kernel given a task runs it exactly once per element, before it writes that
// element's result; an empty task (run null) is not run.
struct PerElementTask {
  void (*run)(const void* context) = nullptr;
  const void* context = nullptr;
};

// Runs `task` `times` times, for elements the caller completes itself.
inline void runPerElementTask(const PerElementTask& task, int times) {
  if (task.run == nullptr) return;
  for (int i = 0; i < times; ++i) task.run(task.context);
}

// Forms every per-call constant. `e2` is E × E, `gm` the GM that NO_ATMOS selects and
// `outputScale` the unit factor of the result; the Taylor series reads only the cache's
// constants and `outputScale`. groupCallsByMagnitude is left false.
StagedGravityConstants prepareStagedGravityConstants(const DataCache& cache, double e2,
                                                     double gm, double outputScale);
// Only the fields one kernel reads, for a call that has chosen its method, set in place: the
// Taylor series' fields, or the ellipsoidal methods' (the close approximation and the exact
// method share them) with fourLanes. The other fields, groupCallsByMagnitude among them, are left
// as they are: a width-1 step pays for every store.
void setTaylorSeriesConstants(const DataCache& cache, double outputScale,
                              StagedGravityConstants& constants);
void setEllipsoidalConstants(const DataCache& cache, double e2, double gm, double outputScale,
                             StagedGravityConstants& constants);

// Each kernel evaluates elements 0 to n − 1, 0 ≤ n ≤ kStageLength, of contiguous arrays:
// heights h (m), geodetic latitudes phi (radians) and longitudes lambda (radians), as they stand
// after the range policy, and writes gravity × outputScale to gravity[0..n−1]. No element is
// read after its result or a later one is written, so `gravity` may be one of the input arrays
// itself (not an overlapping part of one).
// `task`, when given, runs once per element (see PerElementTask).
void stagedTaylorSeriesGravity(const StagedGravityConstants& constants, int n, const double* h,
                               const double* phi, double* gravity,
                               const PerElementTask& task = {});
void stagedCloseApproximationGravity(const StagedGravityConstants& constants, int n,
                                     const double* h, const double* phi, const double* lambda,
                                     double* gravity, const PerElementTask& task = {});
void stagedExactGravity(const StagedGravityConstants& constants, int n, const double* h,
                        const double* phi, const double* lambda, double* gravity,
                        const PerElementTask& task = {});

}  // namespace ellipsofield

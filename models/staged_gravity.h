// The three gravity methods evaluated for a block of elements at once, with the arithmetic done
// two elements per SSE2 instruction, or four per AVX instruction where the processor has AVX.
// The ellipsoidal methods go in stages: the library calls of a stage for every element of the
// block, then that stage's arithmetic; a lone element goes through the same stages on its own.
// The Taylor series takes the sines of one vector's elements while it finishes the vector
// before. Each element's result has the same bits as the per-element functions
// (taylorSeriesGravity, closeApproximationGravity, exactGravity): every operation is the same
// IEEE double operation on the same operands, only interleaved across elements.
#pragma once

#include "models/gravity_call_constants.h"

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
// The same for the Taylor series' kernel, which groups its one sine per element in two. Measured
// the same way, ns per element of the outputs callback: 11.6 against 13.7 up to 4096 elements,
// 12.6 against 14.0 at 8192, 14.9 against 14.1 at 16384, 15.6 against 14.2 at 65536 and 15.8
// against 14.7 at 1048576.
inline constexpr int kTaylorGroupedCallsFromWidth = 16384;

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

// One element through the Taylor series' staged formula, with no task: the bits of the
// per-element taylorSeriesGravity, from the call's constants instead of the stored ones.
double taylorSeriesGravity(double h, double phi, const GravityCallConstants& constants);

// Each kernel evaluates elements 0 to n − 1, 0 ≤ n ≤ kStageLength, of contiguous arrays:
// heights h (m), geodetic latitudes phi (radians) and longitudes lambda (radians), as they stand
// after the range policy, and writes gravity × outputScale to gravity[0..n−1]. No element is
// read after its result or a later one is written, so `gravity` may be one of the input arrays
// itself (not an overlapping part of one).
// `task`, when given, runs once per element (see PerElementTask).
void stagedTaylorSeriesGravity(const GravityCallConstants& constants, int n, const double* h,
                               const double* phi, double* gravity,
                               const PerElementTask& task = {});
void stagedCloseApproximationGravity(const GravityCallConstants& constants, int n,
                                     const double* h, const double* phi, const double* lambda,
                                     double* gravity, const PerElementTask& task = {});
void stagedExactGravity(const GravityCallConstants& constants, int n, const double* h,
                        const double* phi, const double* lambda, double* gravity,
                        const PerElementTask& task = {});

}  // namespace ellipsofield

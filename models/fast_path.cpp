/*
 * Chooses the table of kernels that suits the processor, and the kernel within a table that suits
 * the method.
 */
#include "models/fast_path.h"

namespace ellipsofield {

// Each defined in models/fast_path_kernels.cpp as compiled for its instruction set.
namespace baseline {
const FastPath& fastPath();
}

const FastPath& baselineFastPath() { return baseline::fastPath(); }

#ifndef ELLIPSOFIELD_ONE_LANE
namespace avx {
const FastPath& fastPath();
}

const FastPath& avxFastPath() { return avx::fastPath(); }

const FastPath& fastPathForThisProcessor() {
  // The AVX table is returned only after this test, because its instructions would fault on a
  // processor without them.
  return __builtin_cpu_supports("avx") != 0 ? avxFastPath() : baselineFastPath();
}
#else
const FastPath& fastPathForThisProcessor() { return baselineFastPath(); }
#endif

GroupKernel groupKernel(const FastPath& table, GravityMethod method) {
  switch (method) {
    case GravityMethod::TaylorSeries:
      return table.taylorSeries;
    case GravityMethod::CloseApproximation:
      return table.closeApproximation;
    case GravityMethod::Exact:
      return table.exact;
  }
  // Reached by a code outside the enumeration, such as a converted integer; evaluateInGroups then
  // returns without writing.
  return nullptr;
}

}  // namespace ellipsofield

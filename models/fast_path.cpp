#include "models/fast_path.h"

#include <algorithm>

namespace ellipsofield {

// Each defined in models/fast_path_kernels.cpp as compiled for its instruction set.
namespace baseline {
const FastPath& fastPath();
}
namespace avx {
const FastPath& fastPath();
}

const FastPath& baselineFastPath() { return baseline::fastPath(); }
const FastPath& avxFastPath() { return avx::fastPath(); }

const FastPath& fastPathForThisProcessor() {
  return __builtin_cpu_supports("avx") != 0 ? avxFastPath() : baselineFastPath();
}

GroupKernel groupKernel(const FastPath& table, GravityMethod method) {
  switch (method) {
    case GravityMethod::TaylorSeries:
      return table.taylorSeries;
    case GravityMethod::CloseApproximation:
      return table.closeApproximation;
    case GravityMethod::Exact:
      return table.exact;
  }
  return nullptr;
}

void evaluateGravity(const FastPath& table, GravityMethod method,
                     const GravityCallConstants& constants, std::size_t n, const double* h,
                     const double* phi, const double* lambda, double* gravity,
                     const PerElementHook& hook) {
  const GroupKernel kernel = groupKernel(table, method);
  if (kernel == nullptr) return;
  const CallOrder order = callOrderForWidth(method, static_cast<std::int64_t>(
                                                        std::min<std::size_t>(n, INT64_MAX)));
  const bool readsLongitude = method != GravityMethod::TaylorSeries;
  for (std::size_t first = 0; first < n; first += kGroupLength) {
    const int count = static_cast<int>(std::min<std::size_t>(kGroupLength, n - first));
    kernel(constants, count, h + first, phi + first, readsLongitude ? lambda + first : nullptr,
           gravity + first, order, hook);
  }
}

}  // namespace ellipsofield

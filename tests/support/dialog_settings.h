// The nine dialog parameters of a block, as numbers and as the host hands them to it.
#pragma once

#include <vector>

#include "platform/host_arrays.h"

namespace ellipsofield::testing {

// In dialog order; the defaults are a valid set (Taylor series, metric, 1 January 2000, no
// range reports).
struct Settings {
  double model = 1;
  double units = 1;
  double noAtmos = 0;
  double precessing = 0;
  double month = 1;
  double day = 1;
  double year = 2000;
  double noCentrifugal = 0;
  double action = 1;
};

// One real double scalar per parameter, in dialog order.
inline std::vector<standin::ArrayPtr> parameterArrays(const Settings& s) {
  std::vector<standin::ArrayPtr> arrays;
  for (double value : {s.model, s.units, s.noAtmos, s.precessing, s.month, s.day, s.year,
                       s.noCentrifugal, s.action}) {
    arrays.push_back(standin::scalar(value));
  }
  return arrays;
}

}  // namespace ellipsofield::testing

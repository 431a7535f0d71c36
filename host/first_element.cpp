#include "host/first_element.h"

#include <limits>

#include "host/host_interface.h"

namespace ellipsofield {

double firstRealElement(const mxArray* array) {
  constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
  if (array == nullptr || !mxIsNumeric(array) || mxIsEmpty(array)) return kNoValue;
  if (mxGetClassID(array) != kDoubleClassId) return mxGetScalar(array);
  const double* elements = mxGetPr(array);
  return elements == nullptr ? kNoValue : elements[0];
}

}  // namespace ellipsofield

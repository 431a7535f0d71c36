#include "host/first_element.h"

#include <limits>

#include "host/host_interface.h"

namespace ellipsofield {

double firstRealElement(const mxArray* array) {
  constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
  if (array == nullptr) return kNoValue;
  // A double array, the host's own form for FLAG, answers in two calls: mxGetPr has no element
  // to give for an empty one.
  if (mxGetClassID(array) == kDoubleClassId) {
    const double* elements = mxGetPr(array);
    return elements == nullptr ? kNoValue : elements[0];
  }
  if (!mxIsNumeric(array) || mxIsEmpty(array)) return kNoValue;
  return mxGetScalar(array);
}

}  // namespace ellipsofield

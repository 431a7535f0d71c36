#include "host/first_element.h"

#include <limits>

#include "host/host_interface.h"

namespace ellipsofield {

double firstRealElement(const mxArray* array) {
  constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
  if (array == nullptr) return kNoValue;
  // A double array that holds an element, the host's own form for FLAG, answers in one call:
  // mxGetPr gives no pointer for an empty array or one of another class.
  if (const double* elements = mxGetPr(array)) return elements[0];
  if (!mxIsNumeric(array) || mxIsEmpty(array)) return kNoValue;
  return mxGetScalar(array);
}

}  // namespace ellipsofield

#include "host/first_element.h"

#include <limits>

#include "host/host_interface.h"

namespace ellipsofield {

double firstRealElement(const mxArray* array) {
  constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
  if (array == nullptr) return kNoValue;
  // A host may answer mxGetPr with the data of an array of any class, and with a pointer for an
  // empty one: the pointer is read as doubles only for a double array that holds an element.
  if (mxGetClassID(array) == kDoubleClassId) {
    if (mxIsEmpty(array)) return kNoValue;
    const double* elements = mxGetPr(array);
    return elements != nullptr ? elements[0] : kNoValue;
  }
  if (!mxIsNumeric(array) || mxIsEmpty(array)) return kNoValue;
  return mxGetScalar(array);
}

}  // namespace ellipsofield

/*
 * Checks the arguments of each evaluation and passes them to the numeric core with the kernel the
 * constructor formed. For magnitudes, a single point goes straight to the core as arrays of one
 * element, while views have their lengths tested and then go through the pointer overload, which
 * tests for null. For vectors, both frames, as points or arrays, go through vectorOverArrays.
 * Every test comes before the core call, so a refused call leaves the outputs untouched.
 */
#include "ellipsofield/normal_gravity.h"

#include "library/kernel_adapter.h"

#include <initializer_list>
#include <stdexcept>

namespace ellipsofield {

// The kernel is built in the initializer list, so refused settings throw before any evaluator
// exists.
NormalGravity::NormalGravity(const Settings& settings)
    : settings_(settings), kernel_(makeNormalGravityKernel(settings)) {}

double NormalGravity::operator()(double height, double latitudeDegrees,
                                 double longitudeDegrees) const {
  double gravity = 0.0;
  // The addresses of the arguments serve as arrays of length 1, so a point takes the same
  // conversion and wraps as an array element.
  evaluateNormalGravity(*kernel_, &height, &latitudeDegrees, &longitudeDegrees, &gravity, 1);
  return gravity;
}

void NormalGravity::operator()(ArrayView<const double> height,
                               ArrayView<const double> latitudeDegrees,
                               ArrayView<const double> longitudeDegrees,
                               ArrayView<double> gravity) const {
  const std::size_t n = height.size();
  if (latitudeDegrees.size() != n || gravity.size() != n) {
    throw std::invalid_argument("ellipsofield: height, latitude and gravity differ in length");
  }
  const bool readsLongitude = methodReadsLongitude(settings_.method);
  // A method that reads no longitude accepts an empty view, but a non-empty one must still match.
  // With 3 heights, the Taylor series takes 0 or 3 longitudes and refuses 2; the exact method
  // takes only 3.
  if (longitudeDegrees.size() != n && (readsLongitude || !longitudeDegrees.empty())) {
    throw std::invalid_argument("ellipsofield: longitude and height differ in length");
  }
  // A view may hold a null pointer with a non-zero size: the pointer call refuses it.
  (*this)(height.data(), latitudeDegrees.data(), longitudeDegrees.data(), gravity.data(), n);
}

void NormalGravity::operator()(const double* height, const double* latitudeDegrees,
                               const double* longitudeDegrees, double* gravity,
                               std::size_t count) const {
  // Tested before the pointers, so null arrays are accepted when there is nothing to evaluate.
  if (count == 0) return;
  if (height == nullptr || latitudeDegrees == nullptr || gravity == nullptr ||
      (longitudeDegrees == nullptr && methodReadsLongitude(settings_.method))) {
    throw std::invalid_argument("ellipsofield: a null array for a method that reads it");
  }
  evaluateNormalGravity(*kernel_, height, latitudeDegrees, longitudeDegrees, gravity, count);
}

namespace {

void requireVectorMethod(const Settings& settings) {
  if (!methodGivesVector(settings.method)) {
    throw SettingsError(
        "ellipsofield: the gravity vector is the exact method's alone; the Taylor series and "
        "the close approximation give its magnitude only");
  }
}

// One frame's vector over arrays: every view, inputs and outputs, has the heights' length and,
// for a non-zero length, data behind it.
void vectorOverArrays(const Settings& settings, const NormalGravityKernel& kernel,
                      VectorFrame frame, ArrayView<const double> height,
                      ArrayView<const double> latitudeDegrees,
                      ArrayView<const double> longitudeDegrees, ArrayView<double> first,
                      ArrayView<double> second, ArrayView<double> third) {
  // The method is tested first, so a magnitude-only method is refused even for empty arrays.
  // SettingsError derives from std::invalid_argument, so a caller telling the two apart must catch
  // it first.
  requireVectorMethod(settings);
  const std::size_t n = height.size();
  for (const std::size_t size : {latitudeDegrees.size(), longitudeDegrees.size(), first.size(),
                                 second.size(), third.size()}) {
    if (size != n) throw std::invalid_argument("ellipsofield: the arrays differ in length");
  }
  // Comes after the length tests: empty heights with a non-empty output still throw, while
  // all-empty views may hold null pointers.
  if (n == 0) return;
  // The element type is spelled out because the inputs give const pointers and the outputs mutable
  // ones, which a plain braced list could not deduce as one type.
  for (const double* data : std::initializer_list<const double*>{
           height.data(), latitudeDegrees.data(), longitudeDegrees.data(), first.data(),
           second.data(), third.data()}) {
    if (data == nullptr) {
      throw std::invalid_argument("ellipsofield: a view with no data for a non-zero length");
    }
  }
  evaluateGravityVector(kernel, frame, height.data(), latitudeDegrees.data(),
                        longitudeDegrees.data(), first.data(), second.data(), third.data(), n);
}

}  // namespace

NorthEastDown NormalGravity::northEastDown(double height, double latitudeDegrees,
                                           double longitudeDegrees) const {
  NorthEastDown v{};
  // Each component of v is exposed as a view of length 1, in the order first, second, third that
  // the core fills for this frame.
  vectorOverArrays(settings_, *kernel_, VectorFrame::NorthEastDown, {&height, 1},
                   {&latitudeDegrees, 1}, {&longitudeDegrees, 1}, {&v.north, 1}, {&v.east, 1},
                   {&v.down, 1});
  return v;
}

EarthCentred NormalGravity::earthCentred(double height, double latitudeDegrees,
                                         double longitudeDegrees) const {
  EarthCentred v{};
  // At latitude 0 and longitude 0, down points along −X, so x comes out negative there, about
  // −9.78 m/s² at height 0 with the default settings.
  vectorOverArrays(settings_, *kernel_, VectorFrame::Geocentric, {&height, 1},
                   {&latitudeDegrees, 1}, {&longitudeDegrees, 1}, {&v.x, 1}, {&v.y, 1}, {&v.z, 1});
  return v;
}

void NormalGravity::northEastDown(ArrayView<const double> height,
                                  ArrayView<const double> latitudeDegrees,
                                  ArrayView<const double> longitudeDegrees, ArrayView<double> north,
                                  ArrayView<double> east, ArrayView<double> down) const {
  // The frame and the order of the outputs must agree: swapping two views would compile and
  // silently exchange components.
  vectorOverArrays(settings_, *kernel_, VectorFrame::NorthEastDown, height, latitudeDegrees,
                   longitudeDegrees, north, east, down);
}

void NormalGravity::earthCentred(ArrayView<const double> height,
                                 ArrayView<const double> latitudeDegrees,
                                 ArrayView<const double> longitudeDegrees, ArrayView<double> x,
                                 ArrayView<double> y, ArrayView<double> z) const {
  vectorOverArrays(settings_, *kernel_, VectorFrame::Geocentric, height, latitudeDegrees,
                   longitudeDegrees, x, y, z);
}

}  // namespace ellipsofield

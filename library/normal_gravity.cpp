#include "ellipsofield/normal_gravity.h"

#include "library/kernel_adapter.h"

namespace ellipsofield {

NormalGravity::NormalGravity(const Settings& settings)
    : settings_(settings), kernel_(makeNormalGravityKernel(settings)) {}

double NormalGravity::operator()(double height, double latitudeDegrees,
                                 double longitudeDegrees) const {
  double gravity = 0.0;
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
  const bool readsLongitude = settings_.method != Method::TaylorSeries;
  if (longitudeDegrees.size() != n && (readsLongitude || !longitudeDegrees.empty())) {
    throw std::invalid_argument("ellipsofield: longitude and height differ in length");
  }
  // A view may hold a null pointer with a non-zero size: the pointer call refuses it.
  (*this)(height.data(), latitudeDegrees.data(), longitudeDegrees.data(), gravity.data(), n);
}

void NormalGravity::operator()(const double* height, const double* latitudeDegrees,
                               const double* longitudeDegrees, double* gravity,
                               std::size_t count) const {
  if (count == 0) return;
  if (height == nullptr || latitudeDegrees == nullptr || gravity == nullptr ||
      (longitudeDegrees == nullptr && settings_.method != Method::TaylorSeries)) {
    throw std::invalid_argument("ellipsofield: a null array for a method that reads it");
  }
  evaluateNormalGravity(*kernel_, height, latitudeDegrees, longitudeDegrees, gravity, count);
}

}  // namespace ellipsofield

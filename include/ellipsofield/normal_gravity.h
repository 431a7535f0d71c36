// The magnitude of WGS 84 normal gravity, outside the host: the values of the block with ACTION
// None, bit for bit, for one point or whole arrays.
#pragma once

#include <cstddef>
#include <memory>

#include "ellipsofield/array_view.h"
#include "ellipsofield/export.h"
#include "ellipsofield/settings.h"

namespace ellipsofield {

struct NormalGravityKernel;  // the formed constants of one set of settings

// An evaluator for one set of settings, checked once when it is made. Copies share the formed
// constants; evaluation changes nothing, so one evaluator may serve many threads at once.
//
// Inputs, for every method: height above the ellipsoid (m, or ft with Units::English), geodetic
// latitude (degrees) and longitude (degrees; not read by the Taylor series). As the block with
// ACTION None does, a latitude beyond ±90° is wrapped over the pole and its longitude turned
// by 180°, a longitude beyond ±180° is wrapped, negative heights and heights above 20000 m are
// used as they are, and NaN gives NaN. The result is in m/s², or ft/s² with Units::English.
class ELLIPSOFIELD_API NormalGravity {
 public:
  // Throws SettingsError, with the block's message, for a method or units outside their
  // enumerations, and for a precessing date whose month, day or year the block refuses or
  // whose day or year is not finite (the year's message for an infinite year).
  explicit NormalGravity(const Settings& settings);

  const Settings& settings() const { return settings_; }

  // One point.
  double operator()(double height, double latitudeDegrees, double longitudeDegrees = 0.0) const;

  // Element i of `gravity` for element i of the inputs. `longitudeDegrees` has the heights'
  // length, or is empty for the Taylor series. `gravity` may be one of the input arrays
  // itself, not a part of one. Throws std::invalid_argument, having written nothing, when a
  // length differs or a view the method reads has no data but a non-zero size.
  void operator()(ArrayView<const double> height, ArrayView<const double> latitudeDegrees,
                  ArrayView<const double> longitudeDegrees, ArrayView<double> gravity) const;
  // The same over `count` elements of each array; `longitudeDegrees` may be null for the
  // Taylor series. Throws std::invalid_argument, having written nothing, for a null array the
  // method reads when `count` is not 0.
  void operator()(const double* height, const double* latitudeDegrees,
                  const double* longitudeDegrees, double* gravity, std::size_t count) const;

 private:
  Settings settings_;
  std::shared_ptr<const NormalGravityKernel> kernel_;
};

}  // namespace ellipsofield

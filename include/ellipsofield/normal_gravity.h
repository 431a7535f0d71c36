// Normal gravity outside the host, for one point or whole arrays: its magnitude, with WGS 84 the
// values of the block with ACTION None bit for bit, and the exact method's vector.
#pragma once

#include <cstddef>
#include <memory>

#include "ellipsofield/array_view.h"
#include "ellipsofield/export.h"
#include "ellipsofield/settings.h"

namespace ellipsofield {

struct NormalGravityKernel;  // the formed constants of one set of settings

// Normal gravity in the local geodetic frame: north, east (always 0: normal gravity has no
// east component) and down the geodetic vertical, positive where gravity points down.
struct NorthEastDown {
  double north;
  double east;
  double down;
};

// Normal gravity in the Earth-centred Earth-fixed frame: X towards latitude 0° and longitude
// 0°, Y towards 0° and 90° east, Z towards the north pole.
struct EarthCentred {
  double x;
  double y;
  double z;
};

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
  // whose day or year is not finite (the year's message for an infinite year); and for
  // atmosphere = false or a precessing date with an ellipsoid that lacks the constant.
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

  // The vector of the exact method, in m/s² or ft/s² as the units say, with its inputs read as
  // the magnitude's are (longitude too). In the local frame its components are those whose
  // magnitude the exact method gives, times the output scale; in the Earth-centred frame they
  // are those turned at the wrapped latitude and longitude. Throws SettingsError unless the
  // settings' method is Method::Exact.
  NorthEastDown northEastDown(double height, double latitudeDegrees,
                              double longitudeDegrees = 0.0) const;
  EarthCentred earthCentred(double height, double latitudeDegrees, double longitudeDegrees) const;
  // The same over arrays of one length, each component into an array of its own; an output may
  // be one of the input arrays itself, not a part of one. Throws std::invalid_argument, having
  // written nothing, when a length differs or a view has no data but a length.
  void northEastDown(ArrayView<const double> height, ArrayView<const double> latitudeDegrees,
                     ArrayView<const double> longitudeDegrees, ArrayView<double> north,
                     ArrayView<double> east, ArrayView<double> down) const;
  void earthCentred(ArrayView<const double> height, ArrayView<const double> latitudeDegrees,
                    ArrayView<const double> longitudeDegrees, ArrayView<double> x,
                    ArrayView<double> y, ArrayView<double> z) const;

 private:
  Settings settings_;
  std::shared_ptr<const NormalGravityKernel> kernel_;
};

}  // namespace ellipsofield

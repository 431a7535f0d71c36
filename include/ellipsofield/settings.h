// The settings of a normal gravity evaluator: the block's dialog parameters, less the range
// policy, whose ACTION is None here (out-of-range angles are wrapped silently, heights of any
// sign and size are used).
#pragma once

#include <optional>
#include <stdexcept>

#include "ellipsofield/ellipsoid.h"
#include "ellipsofield/export.h"

namespace ellipsofield {

// The codes are those of the block's MODEL parameter.
enum class Method : int {
  TaylorSeries = 1,        // second-order Taylor series in height; reads no longitude
  CloseApproximation = 2,  // closed formulas of the ellipsoidal components
  Exact = 3,               // the ellipsoidal components turned to the geodetic vertical
};

// The codes are those of the block's UNITS parameter.
enum class Units : int {
  Metric = 1,   // heights in m, gravity in m/s²
  English = 2,  // heights in ft, gravity in ft/s²
};

// A calendar date. The day may carry a fraction, which enters the Julian date; the month and
// the year are tested as whole numbers, the year truncated toward zero as the block does.
struct Date {
  int month = 1;         // 1 to 12
  double day = 1.0;      // 1 to the month's last day, fraction kept
  double year = 2000.0;  // 2000 or later, fraction kept
};

struct Settings {
  Method method = Method::Exact;
  Units units = Units::Metric;
  // false leaves the mass of the atmosphere out of GM (the block's NO_ATMOS 1).
  bool atmosphere = true;
  // A date: the rotation rate of a precessing reference frame at that date (PRECESSING 1);
  // none: the fixed WGS 84 rotation rate.
  std::optional<Date> precessingDate;
  // false leaves the centrifugal terms out of the ellipsoidal methods (NO_CENTRIFUGAL 1).
  bool centrifugal = true;
  // The level ellipsoid. Only the WGS 84 preset gives the block's results bit for bit; another
  // ellipsoid refuses atmosphere = false and a precessing date unless it was given the constant
  // they read (Ellipsoid::withGmWithoutAtmosphere, withPrecessingRotationRateBase).
  Ellipsoid ellipsoid = Ellipsoid::WGS84();
};

// A setting the block's parameter check would refuse (what() is then the block's message for
// it), an ellipsoid's constant refused, or a request that the settings' method cannot answer.
class ELLIPSOFIELD_API SettingsError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

}  // namespace ellipsofield

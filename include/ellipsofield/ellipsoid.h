// The level ellipsoid whose normal gravity an evaluator computes: WGS 84 (the default, the
// block's), GRS 80, or one of the user's own given by its four defining constants.
#pragma once

#include <optional>

#include "ellipsofield/export.h"

namespace ellipsofield {

// Four constants define a level ellipsoid and its normal gravity field: the semi-major axis a,
// the flattening f (or the dynamical form factor J2 instead), the mass constant GM and the
// rotation rate ω. The evaluator derives the others (b, E, e², m, q0, γe, k, ...) from them once.
// Two more constants serve only the settings that change GM or ω:
//   - GM without the atmosphere, for Settings::atmosphere = false;
//   - ω* of a precessing frame, for Settings::precessingDate: the rate is then
//     ω* + 7.086e-12 rad/s + 4.3e-15 rad/s per Julian century since J2000.0.
// WGS 84 has both. Another ellipsoid has them only when given (withGmWithoutAtmosphere,
// withPrecessingRotationRateBase); without them those settings are a SettingsError.
class ELLIPSOFIELD_API Ellipsoid {
 public:
  // WGS 84 as the block has it: a = 6378137 m, 1/f = 298.257223563, GM = 3.986004418e14 m³/s²,
  // ω = 7.292115e-5 rad/s, GM without the atmosphere 3.9860009e14 m³/s², ω* = 7.2921151467e-5
  // rad/s, and its derived constants as the published decimals (b = 6356752.3142 m, ...), so
  // that results are the block's bit for bit.
  static Ellipsoid WGS84();
  // GRS 80 from its defining constants a = 6378137 m, GM = 3.986005e14 m³/s², J2 = 1.08263e-3
  // and ω = 7.292115e-5 rad/s; f and the rest derived (1/f = 298.257222101...).
  static Ellipsoid GRS80();

  // A user's own ellipsoid. Throws SettingsError, naming the constant, unless a is finite and
  // greater than 0 (m), 0 ≤ f < 1, GM is finite and greater than 0 (m³/s²) and ω is finite
  // (rad/s; only ω² enters the field, so a body turning the other way may give ω < 0).
  static Ellipsoid fromFlattening(double semiMajorAxis, double flattening, double gm,
                                  double rotationRate);
  // The same with J2 in place of f; also a SettingsError when no flattening from 0 up to 1
  // gives that J2 with this a, GM and ω.
  static Ellipsoid fromJ2(double semiMajorAxis, double j2, double gm, double rotationRate);

  // This ellipsoid with its GM without the atmosphere (m³/s²), or its ω* of a precessing frame
  // (rad/s); SettingsError unless finite and greater than 0.
  Ellipsoid withGmWithoutAtmosphere(double gm) const;
  Ellipsoid withPrecessingRotationRateBase(double rotationRate) const;

  double semiMajorAxis() const { return semiMajorAxis_; }  // a (m)
  double flattening() const { return flattening_; }        // f, derived where J2 was given
  double gm() const { return gm_; }                        // m³/s²
  double rotationRate() const { return rotationRate_; }    // rad/s
  std::optional<double> gmWithoutAtmosphere() const;
  std::optional<double> precessingRotationRateBase() const;

  // Which published set this is, if any: its derived constants are then that set's own.
  enum class Preset : int { None = 0, WGS84 = 1, GRS80 = 2 };
  Preset preset() const { return preset_; }

 private:
  Ellipsoid(Preset preset, double semiMajorAxis, double flattening, double gm, double rotationRate);

  Preset preset_;
  double semiMajorAxis_;
  double flattening_;
  double gm_;
  double rotationRate_;
  double gmWithoutAtmosphere_ = 0.0;         // 0: none
  double precessingRotationRateBase_ = 0.0;  // 0: none
};

}  // namespace ellipsofield

// The numbers the gravity code takes from outside the WGS 84 set, each written once, with where
// it comes from. The WGS 84 constants themselves are in models/wgs84_constants.cpp.
#pragma once

namespace ellipsofield {

// π and π/2 as the nearest doubles.
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kHalfPi = 1.5707963267948966;

// 1/6, the nearest double, in the rotation term of γu: (1/2 sin²β − 1/6) (Hofmann-Wellenhof
// and Moritz, Physical Geodesy, the normal gravity component γu).
inline constexpr double kOneSixth = 0.16666666666666666;

// The international foot is exactly 0.3048 m (the 1959 international yard and pound
// agreement); this is 1 / 0.3048 as the nearest double.
inline constexpr double kFeetPerMetre = 3.280839895013123;

// A precessing frame's rotation rate (NIMA TR8350.2, WGS 84): ω* + 7.086e-12 + 4.3e-15 T rad/s,
// T in Julian centuries from J2000.0.
inline constexpr double kPrecessionRate = 7.086e-12;          // rad/s
inline constexpr double kPrecessionRatePerCentury = 4.3e-15;  // rad/s per Julian century
// J2000.0 as a Julian date (IAU), and Julian centuries per day: the double nearest 1/36525,
// applied as a product.
inline constexpr double kJ2000 = 2451545.0;
inline constexpr double kCenturiesPerDay = 2.7378507871321012e-05;

}  // namespace ellipsofield

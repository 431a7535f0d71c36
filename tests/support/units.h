// The two unit conversions the block applies, as the block's users are told them.
#pragma once

namespace ellipsofield::testing {

inline constexpr double kRadiansPerDegree = 0.017453292519943295;
inline constexpr double kFeetPerMetre = 3.280839895013123;

}  // namespace ellipsofield::testing

// Degrees to radians, the one factor every angle input is multiplied by.
#pragma once

namespace ellipsofield {

// π / 180 as a double: angles are multiplied by it, never divided by 180 / π.
inline constexpr double kRadiansPerDegree = 0.017453292519943295;

}  // namespace ellipsofield

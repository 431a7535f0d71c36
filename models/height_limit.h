// The height limit of the Taylor series and the close approximation, and its messages.
#pragma once

namespace ellipsofield {

// Compared in metres whatever the unit system; 65616.7979 ft in the messages.
inline constexpr double kHeightLimit = 20000.0;

inline constexpr const char* kHeightLimitError =
    "Height is greater than 20000 meters (65616.7979 feet).";
inline constexpr const char* kTaylorHeightLimitWarning =
    "Height is greater than 20000 meters (65616.7979 feet).  Gravity calculated may differ by "
    "more that 10^-6 from exact.  Taylor Series methods will not produce a result with "
    "sub-microgal precision above the surface.";
inline constexpr const char* kCloseApproximationHeightLimitWarning =
    "Height is greater than 20000 meters (65616.7979 feet).  Gravity calculated may differ by "
    "more that a microgal from exact.";

}  // namespace ellipsofield

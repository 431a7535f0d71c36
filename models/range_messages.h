// The range policy's texts for negative heights and wrapped angles, as the block gives them and
// the Python package repeats them; the height limit's are in models/height_limit.h.
#pragma once

namespace ellipsofield {

inline constexpr const char* kNegativeHeightMessage =
    "Height is less than zero.  Height must be a non-negative number. ";
inline constexpr const char* kLatitudeWrapWarning =
    "Absolute latitude value exceeds 90 degrees, wrapping latitude value within -90 degrees "
    "and 90 degrees, and continuing";
inline constexpr const char* kLatitudeWrapError = "Absolute latitude value exceeds 90 degrees.";
inline constexpr const char* kLongitudeAdjustWarning =
    "Adjusting longitude value, for wrapped latitude value, and continuing";
inline constexpr const char* kLongitudeWrapWarning =
    "Absolute longitude value exceeds 180 degrees, wrapping longitude value within -180 "
    "degrees and 180 degrees, and continuing";
inline constexpr const char* kLongitudeWrapError = "Absolute longitude value exceeds 180 degrees.";

}  // namespace ellipsofield

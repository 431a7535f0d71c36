// The Julian date of a calendar date, for the rotation rate of a precessing frame.
#pragma once

#include <cstdint>

namespace ellipsofield {

// Julian date of a day, month and year of the Gregorian calendar (noon of a whole-numbered
// day; a fraction of the day is kept).
double julianDate(std::int32_t month, double day, double year);

}  // namespace ellipsofield

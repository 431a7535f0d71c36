#include "models/julian_date.h"

#include <cmath>

namespace ellipsofield {

double julianDate(std::int32_t monthCode, double day, double yearOfDate) {
  double year = yearOfDate;
  double month = static_cast<double>(monthCode);
  if (monthCode <= 2) {
    year = year - 1.0;
    month = month + 12.0;
  }
  const double century = std::floor(year * 0.01);                         // A
  const double gregorian = std::floor(century * 0.25) + (2.0 - century);  // B
  // 1524 rather than 1524.5: a whole-numbered day stands for its noon.
  return std::floor((year + 4716.0) * 365.25) + std::floor((month + 1.0) * 30.6001) + gregorian +
         day - 1524.0;
}

}  // namespace ellipsofield

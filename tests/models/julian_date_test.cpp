/*
 * Feeds calendar dates through a context's cache into julianDate and requires each result to equal
 * the tabulated Julian date with no tolerance.
 */
#include <gtest/gtest.h>

#include "models/julian_date.h"
#include "tests/models/model_context.h"

namespace ellipsofield {
namespace {

using testing::ModelContext;

// A whole day stands for noon, so day 1.5 is the midnight that follows.
struct DateCase {
  const char* label;
  int month;
  double day;
  double year;
  double julianDate;
};

// 29 February 2000 is 31 + 28 = 59 days after 1 January: 2451545 + 59 = 2451604.
const DateCase kDates[] = {
    {"J2000.0, noon of 1 January 2000", 1, 1.0, 2000.0, 2451545.0},
    {"leap day 2000", 2, 29.0, 2000.0, 2451604.0},
    {"day after the leap day", 3, 1.0, 2000.0, 2451605.0},
    {"4 July 2005", 7, 4.0, 2005.0, 2453556.0},
    {"31 December 2099", 12, 31.0, 2099.0, 2488069.0},
    {"fraction of the day kept", 1, 1.5, 2000.0, 2451545.5},
};

// Every term is a whole number or the day itself, so the dates are exact.
TEST(JulianDateTest, CalendarDatesGiveExactJulianDates) {
  for (const DateCase& c : kDates) {
    SCOPED_TRACE(c.label);
    // A new context is dated 1 January 2000, so each case overwrites all three date fields.
    ModelContext context;
    context.cache.month = c.month;
    context.cache.day = c.day;
    context.cache.year = c.year;
    EXPECT_EQ(julianDate(context.cache.month, context.cache.day, context.cache.year), c.julianDate);
  }
}

}  // namespace
}  // namespace ellipsofield

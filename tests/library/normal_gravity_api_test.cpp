// The library's surface: which settings it refuses and with which message, and what its array
// calls do with lengths, aliasing and views.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ellipsofield/ellipsofield.h"

namespace {

using ellipsofield::Date;
using ellipsofield::Method;
using ellipsofield::NormalGravity;
using ellipsofield::Settings;
using ellipsofield::SettingsError;
using ellipsofield::Units;

// Results are compared by representation because == calls 0.0 and -0.0 equal and a NaN unequal to
// itself. With the bits, a changed sign of zero fails and two identical NaNs pass. Copying the
// bytes with memcpy avoids reading a double through a pointer of another type.
std::uint64_t bitsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// This and the texts below are compared whole, character by character, so spacing and punctuation
// belong to the expectation: "at least 1,not more" has to stay without its space as long as the
// library reports it that way.
const char* const kModel = "Method must be Taylor Series (1), Close Approximate (2), or Exact (3)";
const char* const kUnits = "Units must be Metric (1), or English (2)";
const char* const kMonth =
    "The 'Month' input must be January (1), February (2), March (3), April (4), May (5), "
    "June (6), July (7), August (8), September (9), October (10), November (11), or "
    "December (12)";
const char* const kDay =
    "The 'Date' input must be at least 1,not more than 30 for April, June, September and "
    "November, not more than 31 for January, March, May, July, August, October, and "
    "December, and not more than 28 for non-leap year February or 29 for leap year February";
const char* const kYear = "The 'Year' input must be 2000 or greater";

// Takes an int so that a case can hold a code outside 1 to 3; the cast does no range check, which
// leaves the refusal to the constructor under test.
Settings withMethod(int code) {
  Settings s;
  s.method = static_cast<Method>(code);
  return s;
}
Settings withUnits(int code) {
  Settings s;
  s.units = static_cast<Units>(code);
  return s;
}
// Day and year are doubles, so cases can pass fractions, NaN and infinities; the month is an
// integer.
Settings withDate(int month, double day, double year) {
  Settings s;
  s.precessingDate = Date{month, day, year};
  return s;
}

struct RefusedCase {
  const char* label;
  Settings settings;
  const char* message;
};

// The block's conditions, its check order (method, units, month, year, day) and truncation.
const RefusedCase kRefused[] = {
    {"MethodZero", withMethod(0), kModel},
    {"MethodFour", withMethod(4), kModel},
    {"UnitsThree", withUnits(3), kUnits},
    {"MethodBeforeUnits",
     [] {
       // Both codes are out of range here, so the expected method message shows which of the two
       // is tested first.
       Settings s = withUnits(0);
       s.method = Method{9};
       return s;
     }(),
     kModel},
    {"MonthZero", withDate(0, 1, 2000), kMonth},
    {"MonthThirteen", withDate(13, 1, 2000), kMonth},
    {"MonthBeforeYear", withDate(13, 1, 1999), kMonth},
    {"YearBeforeDay", withDate(1, 40, 1999), kYear},
    {"Year1999Fraction", withDate(1, 1, 1999.9), kYear},
    {"YearNaN", withDate(1, 1, NAN), kYear},
    // The conversion saturates an infinite year to a code the year's test passes.
    {"YearInfinite", withDate(1, 1, INFINITY), kYear},
    {"YearMinusInfinite", withDate(1, 1, -INFINITY), kYear},
    {"InfiniteYearBeforeDay", withDate(1, NAN, INFINITY), kYear},
    {"DayInfinite", withDate(1, INFINITY, 2000), kDay},
    {"DayMinusInfinite", withDate(1, -INFINITY, 2000), kDay},
    {"DayZero", withDate(1, 0.5, 2000), kDay},
    {"DayNaN", withDate(1, NAN, 2000), kDay},
    {"April31", withDate(4, 31, 2001), kDay},
    {"Feb29NonLeap", withDate(2, 29, 2100), kDay},
    {"Feb30Leap", withDate(2, 30, 2024), kDay},
    {"Jan32", withDate(1, 32, 2001), kDay},
};

// Construction alone has to throw. ADD_FAILURE is not fatal, so a wrongly accepted case is
// reported under its label and the loop goes on to the rest. An exception of another type is not
// caught here and ends the test as a failure.
TEST(NormalGravitySettings, RefusedWithTheBlocksMessage) {
  for (const RefusedCase& c : kRefused) {
    SCOPED_TRACE(c.label);
    try {
      NormalGravity gravity(c.settings);
      ADD_FAILURE() << "accepted";
    } catch (const SettingsError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(NormalGravitySettings, AcceptedAtTheEdges) {
  // Fractions are cut off before the range checks: 29.99 counts as 29, the leap day of 2024, and
  // 31.5 as 31. The year 2000 is a leap year because 400 divides it, unlike 2100 in the refused
  // cases. The year 1e12 is beyond a 32-bit integer but finite, and is accepted.
  const Settings accepted[] = {withDate(2, 29, 2000),
                               withDate(2, 29.99, 2024),
                               withDate(12, 31.5, 2000.5),
                               withDate(1, 1, 1e12),
                               withMethod(1),
                               withUnits(2)};
  for (const Settings& s : accepted) EXPECT_NO_THROW(NormalGravity{s});
}

// Without a precessing frame the date is not read, as in the block its value does not matter.
TEST(NormalGravitySettings, PrecessingDateChangesOnlyTheEllipsoidalMethods) {
  for (Method m : {Method::TaylorSeries, Method::CloseApproximation, Method::Exact}) {
    Settings fixed;
    fixed.method = m;
    Settings precessing = fixed;
    precessing.precessingDate = Date{7, 4.5, 2005};
    const double a = NormalGravity(fixed)(1000.0, 45.0, 10.0);
    const double b = NormalGravity(precessing)(1000.0, 45.0, 10.0);
    // One comparison checks both directions: a == b has to be true for the Taylor series and false
    // for the other two, so an ellipsoidal method that ignored the date would fail as well.
    EXPECT_EQ(a == b, m == Method::TaylorSeries) << static_cast<int>(m);
  }
}

class NormalGravityArrays : public ::testing::Test {
 protected:
  // Read by column, these are five points, some deliberately outside the usual ranges: the third
  // lies past the south pole at 25 km, the fourth 50 m below the ellipsoid at one and a half turns
  // of longitude. Several tests write the length as a literal 5, so it must change with them.
  std::vector<double> h{0.0, 1000.0, 25000.0, -50.0, 3e5};
  std::vector<double> lat{0.0, 45.0, -91.0, 30.0, 200.0};
  std::vector<double> lon{0.0, -190.0, 10.0, 540.0, 1.0};
};

TEST_F(NormalGravityArrays, LengthMismatchWritesNothing) {
  const NormalGravity exact{Settings{}};
  // The outputs start at 7.0, a value that serves as a marker: if it is still in every element
  // after the refused calls, nothing was written before the lengths were checked.
  std::vector<double> out(5, 7.0);
  std::vector<double> shortLatitudes(lat.begin(), lat.end() - 1);
  std::vector<double> shortOut(4, 7.0);
  std::vector<double> noLongitudes;
  EXPECT_THROW(exact(h, shortLatitudes, lon, out), std::invalid_argument);
  EXPECT_THROW(exact(h, lat, noLongitudes, out), std::invalid_argument);
  EXPECT_THROW(exact(h, lat, lon, shortOut), std::invalid_argument);
  EXPECT_THROW(exact(h.data(), lat.data(), nullptr, out.data(), out.size()), std::invalid_argument);
  EXPECT_EQ(out, std::vector<double>(5, 7.0));
  EXPECT_EQ(shortOut, std::vector<double>(4, 7.0));
}

// A view with no data but a non-zero size is refused as a null pointer is, before anything is
// written, for every array the method reads; the Taylor series reads no longitude.
TEST_F(NormalGravityArrays, ViewWithoutDataIsRefused) {
  enum Input { kHeight, kLatitude, kLongitude, kGravity };
  struct Case {
    const char* label;
    Method method;
    Input missing;
    bool refused;
  };
  const Case cases[] = {
      {"ExactHeight", Method::Exact, kHeight, true},
      {"ExactLatitude", Method::Exact, kLatitude, true},
      {"ExactLongitude", Method::Exact, kLongitude, true},
      {"ExactGravity", Method::Exact, kGravity, true},
      {"CloseLongitude", Method::CloseApproximation, kLongitude, true},
      {"CloseGravity", Method::CloseApproximation, kGravity, true},
      {"TaylorHeight", Method::TaylorSeries, kHeight, true},
      {"TaylorLongitude", Method::TaylorSeries, kLongitude, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Settings s;
    s.method = c.method;
    const NormalGravity gravity(s);
    std::vector<double> out(h.size(), 7.0);
    // The view without data still claims the full length, so the lengths agree and a refusal can
    // only come from the null pointer.
    const std::size_t n = h.size();
    using In = ellipsofield::ArrayView<const double>;
    const In heights = c.missing == kHeight ? In(nullptr, n) : In(h);
    const In latitudes = c.missing == kLatitude ? In(nullptr, n) : In(lat);
    const In longitudes = c.missing == kLongitude ? In(nullptr, n) : In(lon);
    const ellipsofield::ArrayView<double> result = c.missing == kGravity
                                                       ? ellipsofield::ArrayView<double>(nullptr, n)
                                                       : ellipsofield::ArrayView<double>(out);
    if (c.refused) {
      EXPECT_THROW(gravity(heights, latitudes, longitudes, result), std::invalid_argument);
      EXPECT_EQ(out, std::vector<double>(n, 7.0));
    } else {
      gravity(heights, latitudes, longitudes, result);
      // Without longitudes, the array call has to match the point call that leaves the longitude
      // out.
      for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(bitsOf(out[i]), bitsOf(gravity(h[i], lat[i])));
    }
  }
}

// The Taylor series reads no longitude: an empty view or a null pointer will do, and any
// longitude gives the same bits.
TEST_F(NormalGravityArrays, TaylorSeriesNeedsNoLongitude) {
  Settings s;
  s.method = Method::TaylorSeries;
  const NormalGravity taylor(s);
  std::vector<double> withLongitude(5), without(5), byPointer(5);
  taylor(h, lat, lon, withLongitude);
  // The braces make an empty view, whose length 0 is accepted here although the other arrays hold
  // 5 elements.
  taylor(h, lat, {}, without);
  taylor(h.data(), lat.data(), nullptr, byPointer.data(), h.size());
  for (std::size_t i = 0; i < h.size(); ++i) {
    EXPECT_EQ(bitsOf(without[i]), bitsOf(withLongitude[i]));
    EXPECT_EQ(bitsOf(byPointer[i]), bitsOf(withLongitude[i]));
    EXPECT_EQ(bitsOf(taylor(h[i], lat[i])), bitsOf(withLongitude[i]));
  }
  // A longitude array that is neither empty nor of the common length is still refused, 3 against
  // 5, even though its values would not be read.
  std::vector<double> wrongLength(3);
  std::vector<double> out(5);
  EXPECT_THROW(taylor(h, lat, wrongLength, out), std::invalid_argument);
}

// The result may overwrite any one input, over more elements than one group holds.
TEST_F(NormalGravityArrays, ResultMayReplaceAnInput) {
  const NormalGravity close{[] {
    Settings s;
    s.method = Method::CloseApproximation;
    return s;
  }()};
  std::vector<double> hs, lats, lons;
  // The points run from 0 to 36963 m, from -350 to 349.3 degrees of latitude and from -650 to
  // 648.7 degrees of longitude, so the overwriting is also tried on out-of-range input.
  for (int i = 0; i < 1000; ++i) {
    hs.push_back(i * 37.0);
    lats.push_back(i * 0.7 - 350.0);
    lons.push_back(i * 1.3 - 650.0);
  }
  std::vector<double> expected(hs.size());
  close(hs, lats, lons, expected);
  for (std::vector<double>* input : {&hs, &lats, &lons}) {
    // Each round needs fresh copies, because the call destroys the input it writes over; hs, lats
    // and lons stay intact for the next round.
    std::vector<double> a = hs, b = lats, c = lons;
    // The address tells which input is meant, and target refers to its copy, not to a further one:
    // for &lats the call reads b and writes b.
    std::vector<double>& target = input == &hs ? a : input == &lats ? b : c;
    close(a, b, c, target);
    for (std::size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(bitsOf(target[i]), bitsOf(expected[i])) << i;
    }
  }
}

// Views from a C array and a std::array give the same bits as from vectors; no element is
// written for an empty call.
TEST_F(NormalGravityArrays, ViewsOfEveryContainer) {
  const NormalGravity exact{Settings{}};
  std::vector<double> fromVectors(5);
  exact(h, lat, lon, fromVectors);
  double cH[5], cLat[5];
  std::array<double, 5> aLon{}, aOut{};
  for (int i = 0; i < 5; ++i) {
    cH[i] = h[i];
    cLat[i] = lat[i];
    aLon[i] = lon[i];
  }
  // C arrays and std::array are mixed in one call, each converted to a view on its own.
  exact(cH, cLat, aLon, aOut);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(bitsOf(aOut[i]), bitsOf(fromVectors[i]));
  // With a count of 0 null pointers are allowed, unlike in the length test above; an exception
  // here would fail the test.
  exact(nullptr, nullptr, nullptr, nullptr, 0);
}

// One evaluator, many threads at once: evaluation changes nothing that another call reads.
TEST_F(NormalGravityArrays, OneEvaluatorServesManyThreads) {
  const NormalGravity exact{Settings{}};
  std::vector<double> hs, lats, lons;
  for (int i = 0; i < 20000; ++i) {
    hs.push_back(i * 1.5);
    lats.push_back(i * 0.05 - 500.0);
    lons.push_back(i * 0.11 - 1100.0);
  }
  // The reference is computed on one thread before the others start.
  std::vector<double> expected(hs.size());
  exact(hs, lats, lons, expected);
  // Every thread gets its own result vector, allocated in advance, so the evaluator and the inputs
  // are all they share, and the references they hold stay valid because the outer vector is not
  // resized.
  std::vector<std::vector<double>> results(4, std::vector<double>(hs.size()));
  std::vector<std::thread> threads;
  for (auto& result : results) {
    threads.emplace_back([&] {
      // Repeating the call five times makes it likelier that the threads really overlap.
      for (int round = 0; round < 5; ++round) exact(hs, lats, lons, result);
    });
  }
  // Joining comes before the comparison, which would otherwise read results still being written;
  // destroying a thread that was not joined would also end the program.
  for (std::thread& t : threads) t.join();
  for (const auto& result : results) {
    for (std::size_t i = 0; i < expected.size(); ++i)
      ASSERT_EQ(bitsOf(result[i]), bitsOf(expected[i]));
  }
}

// A sanity anchor of the units: English gives the metric value in ft/s² for the same point.
TEST(NormalGravityUnits, EnglishIsMetricInFeet) {
  Settings english;
  english.units = Units::English;
  const double metric = NormalGravity{Settings{}}(1000.0, 45.0, 10.0);
  // The height goes in as feet, about 3280.84 for 1000 m, and the result is divided by the same
  // factor below. Converting only one of the two would show up as a difference.
  const double feet = NormalGravity{english}(1000.0 * 3.280839895013123, 45.0, 10.0);
  // The conversions round, so this is a tolerance and not a comparison of bits. The check against
  // a fixed value that follows catches an error common to both unit systems.
  EXPECT_NEAR(feet / 3.280839895013123, metric, 1e-12);
  EXPECT_NEAR(metric, 9.80311, 1e-5);  // normal gravity at 45° and 1 km, published to 6 digits
}

}  // namespace

#include "models/taylor_series.h"

#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "models/ellipsoidal_gravity.h"
#include "tests/models/model_context.h"
#include "tests/support/stated_value.h"
#include "tests/support/cache_gravity.h"

namespace ellipsofield {
namespace {

using namespace testing;  // the models' test helpers

class TaylorSeriesTest : public ::testing::Test {
 protected:
  double taylor(double h, double phi, double outputScale = 1.0) const {
    return taylorSeriesGravity(h, phi, context.constants, outputScale);
  }
  double close(double h, double phi) const {
    return closeApproximationGravity(h, phi, 0.0, context.cache, context.e2,
                                     context.constants.gm, 1.0);
  }
  ModelContext context;
};

struct Case {
  const char* label;
  double h;    // m
  double phi;  // rad
  const char* gravity;  // m/s², to the digits it is stated to
};

const Case kCases[] = {
    {"equator on the ellipsoid", 0.0, 0.0, "9.7803253359"},
    {"pole on the ellipsoid", 0.0, k90Degrees, "9.832184937859"},
    {"45 deg on the ellipsoid", 0.0, k45Degrees, "9.806197769373"},
    {"45 deg at 10 km", 10000.0, k45Degrees, "9.775414595541"},
    {"equator at 10 km", 10000.0, 0.0, "9.749520554700"},
    {"equator 1 km below the ellipsoid", -1000.0, 0.0, "9.783413747789"},
};

TEST_F(TaylorSeriesTest, PublishedValues) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_TRUE(matchesStated(taylor(c.h, c.phi), c.gravity));
  }
}

// On the equator of the ellipsoid Somigliana's formula reduces to γe with no rounding at all.
TEST_F(TaylorSeriesTest, EquatorOnTheEllipsoidIsExactlyEquatorialGravity) {
  EXPECT_EQ(taylor(0.0, 0.0), context.constants.equatorialGravity);
}

TEST_F(TaylorSeriesTest, EnglishScalesTheMetricResult) {
  const double english = taylor(0.0, k45Degrees, testing::kFeetPerMetre);
  EXPECT_TRUE(matchesStated(english, "32.17256486015"));
  EXPECT_EQ(english, taylor(0.0, k45Degrees) * testing::kFeetPerMetre);  // the scale is the last factor
}

// Stated to two significant digits (7.0e-07) and three (1.26e-06).
TEST_F(TaylorSeriesTest, ExceedsTheClosedFormulasAboveTheEllipsoid) {
  EXPECT_TRUE(matchesStated(taylor(10000.0, 0.0) - close(10000.0, 0.0), "7.0e-07"));
  EXPECT_TRUE(
      matchesStated(taylor(20000.0, k45Degrees) - close(20000.0, k45Degrees), "1.26e-06"));
}

// On the ellipsoid both are Somigliana's closed formula, evaluated two ways.
TEST_F(TaylorSeriesTest, AgreesWithTheCloseApproximationOnTheEllipsoid) {
  for (int tenths = -900; tenths <= 900; ++tenths) {
    const double phi = tenths * 0.1 * kRadiansPerDegree;
    SCOPED_TRACE(tenths * 0.1);
    const double reference = close(0.0, phi);
    EXPECT_LT(std::fabs(taylor(0.0, phi) - reference) / reference, 1.4e-12);
  }
}

TEST_F(TaylorSeriesTest, SouthernLatitudeMirrorsNorthern) {
  for (const double h : {0.0, 10000.0, 20000.0}) {
    for (const double latitude : {1.0, 8.0, 30.0, 45.0, 60.0, 89.0, 90.0}) {
      SCOPED_TRACE(::testing::Message() << latitude << " deg, " << h << " m");
      EXPECT_EQ(taylor(h, -latitude * kRadiansPerDegree), taylor(h, latitude * kRadiansPerDegree));
    }
  }
}

// The series is built from γe, k and m, which hold the atmosphere's mass, the fixed rotation
// rate and the centrifugal effect; so it reads neither gmNoAtmosphere nor the precessing base,
// nor anything that only the ellipsoidal methods need. Spoiling those fields changes no bit.
TEST_F(TaylorSeriesTest, ReadsOnlyItsOwnConstants) {
  Wgs84Constants spoiled = context.constants;
  spoiled.gmNoAtmosphere = std::numeric_limits<double>::quiet_NaN();
  spoiled.precessingRotationRateBase = std::numeric_limits<double>::quiet_NaN();
  spoiled.linearEccentricity = std::numeric_limits<double>::quiet_NaN();
  spoiled.axisRatio = std::numeric_limits<double>::quiet_NaN();
  for (const double h : {-1000.0, 0.0, 10000.0, 20000.0}) {
    for (int latitude = -90; latitude <= 90; latitude += 15) {
      SCOPED_TRACE(::testing::Message() << latitude << " deg, " << h << " m");
      const double phi = latitude * kRadiansPerDegree;
      const double expected = taylor(h, phi);
      const double actual = taylorSeriesGravity(h, phi, spoiled, 1.0);
      EXPECT_EQ(std::memcmp(&actual, &expected, sizeof actual), 0);
    }
  }
}

TEST_F(TaylorSeriesTest, NaNFlowsThrough) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(taylor(nan, k45Degrees)));
  EXPECT_TRUE(std::isnan(taylor(10000.0, nan)));
  EXPECT_TRUE(std::isnan(taylor(10000.0, k45Degrees, nan)));
}

}  // namespace
}  // namespace ellipsofield

/*
 * Checks the close approximation and the exact method against stated gravity values, against each
 * other, and for symmetry, independence of longitude, scaling and NaN. Switches sit in the
 * context's cache while GM and the output scale are arguments, so a row without the atmosphere
 * changes both. Tests that treat the methods alike loop over a table of function pointers and use
 * the fixture's default context.
 */
#include "models/ellipsoidal_gravity.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "tests/models/model_context.h"
#include "tests/support/stated_value.h"
#include "tests/support/cache_gravity.h"

namespace ellipsofield {
namespace {

using namespace testing;  // the models' test helpers

// Both turns of the exact method are orthogonal, so it may differ from the close
// approximation only by the rounding of its dozen extra operations.
constexpr double kCloseExactAgreement = 1e-15;

struct Setting {
  bool noAtmosphere;
  int noCentrifugal;
  // No test here sets a date, so the precessing rows depend on the date a new ModelContext holds.
  int precessing;  // dated 1 January 2000
};

constexpr Setting kDefault{false, 0, 0};

struct Case {
  const char* label;
  double phi;  // rad
  double h;    // m
  Setting setting;
  const char* gravity;  // m/s², to the digits it is stated to
};

// At 45 deg on the ellipsoid, dropping the centrifugal terms adds 0.017 m/s², GM without the
// atmosphere takes off 8.7e-6 and precessing only 2.0e-9, so that last switch first shows in the
// ninth decimal.
const Case kCases[] = {
    {"45 deg on the ellipsoid", k45Degrees, 0.0, kDefault, "9.806197769382"},
    {"45 deg at 10 km", k45Degrees, 10000.0, kDefault, "9.775414188232"},
    {"45 deg, GM without atmosphere", k45Degrees, 0.0, {true, 0, 0}, "9.806189106974"},
    {"45 deg at 10 km, GM without atmosphere", k45Degrees, 10000.0, {true, 0, 0},
     "9.775405552923"},
    {"45 deg, no centrifugal", k45Degrees, 0.0, {false, 1, 0}, "9.823198760790"},
    {"45 deg at 10 km, no centrifugal", k45Degrees, 10000.0, {false, 1, 0}, "9.792441718057"},
    {"45 deg, precessing", k45Degrees, 0.0, {false, 0, 1}, "9.806197767369"},
    {"45 deg at 10 km, precessing", k45Degrees, 10000.0, {false, 0, 1}, "9.775414186200"},
    {"equator on the ellipsoid", 0.0, 0.0, kDefault, "9.780325335905"},
    {"equator at 10 km", 0.0, 10000.0, kDefault, "9.749519858258"},
    {"pole on the ellipsoid", k90Degrees, 0.0, kDefault, "9.832184937872"},
    {"pole at 10 km", k90Degrees, 10000.0, kDefault, "9.801423350931"},
};

TEST(EllipsoidalGravityTest, CloseAndExactGiveThePublishedValues) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    // A fresh context for each row keeps one row's switches out of the next.
    ModelContext context;
    context.cache.noAtmosphere = c.setting.noAtmosphere ? 1 : 0;
    context.cache.noCentrifugal = c.setting.noCentrifugal;
    context.cache.precessing = c.setting.precessing;
    const double gm =
        c.setting.noAtmosphere ? context.constants.gmNoAtmosphere : context.constants.gm;
    const double close =
        closeApproximationGravity(c.h, c.phi, 0.0, context.cache, context.e2, gm, 1.0);
    const double exact = exactGravity(c.h, c.phi, 0.0, context.cache, context.e2, gm, 1.0);
    EXPECT_TRUE(matchesStated(close, c.gravity));
    EXPECT_TRUE(matchesStated(exact, c.gravity));
    // The stated values stop at 12 decimals, about 1e-13 of the result. This bound is tighter:
    // near 9.8 m/s² it allows 9.8e-15, about five steps between neighbouring doubles.
    EXPECT_LE(std::fabs(exact - close) / close, kCloseExactAgreement);
  }
}

using Method = double (*)(double, double, double, const DataCache&, double, double, double);

struct NamedMethod {
  const char* label;
  Method method;
};

const NamedMethod kMethods[] = {
    {"close approximation", &closeApproximationGravity},
    {"exact", &exactGravity},
};

class EllipsoidalMethodsTest : public ::testing::Test {
 protected:
  double gravity(Method method, double h, double phi, double lambda = 0.0,
                 double outputScale = 1.0) const {
    return method(h, phi, lambda, context.cache, context.e2, context.constants.gm, outputScale);
  }
  ModelContext context;
};

TEST_F(EllipsoidalMethodsTest, EnglishScalesTheMetricResult) {
  for (const NamedMethod& m : kMethods) {
    SCOPED_TRACE(m.label);
    const double english = gravity(m.method, 0.0, k45Degrees, 0.0, testing::kFeetPerMetre);
    EXPECT_TRUE(matchesStated(english, "32.17256486018"));
    // Exact equality needs the scale to be one multiplication of the finished metric result;
    // scaling earlier could round differently.
    EXPECT_EQ(english, gravity(m.method, 0.0, k45Degrees) * testing::kFeetPerMetre);
  }
}

TEST_F(EllipsoidalMethodsTest, CloseAndExactAgreeEverywhere) {
  for (const double h : {-1000.0, 0.0, 1.0, 1000.0, 10000.0, 20000.0, 100000.0, 1e6, 3.6e7}) {
    for (int halves = -180; halves <= 180; ++halves) {
      const double phi = halves * 0.5 * kRadiansPerDegree;
      for (const double longitude : {0.0, 71.0, -150.0}) {
        SCOPED_TRACE(::testing::Message() << halves * 0.5 << " deg, " << longitude << " deg, "
                                          << h << " m");
        const double close =
            gravity(&closeApproximationGravity, h, phi, longitude * kRadiansPerDegree);
        const double exact = gravity(&exactGravity, h, phi, longitude * kRadiansPerDegree);
        // The bound is hardest at 3.6e7 m over the equator, where an attraction of about 0.222
        // m/s² and a centrifugal acceleration of about 0.225 leave only some 0.003. Both methods
        // must carry the same rounding of that difference to agree to 1e-15 of it.
        EXPECT_LE(std::fabs(exact - close) / close, kCloseExactAgreement);
      }
    }
  }
}

TEST_F(EllipsoidalMethodsTest, SouthernLatitudeMirrorsNorthern) {
  for (const NamedMethod& m : kMethods) {
    for (const double h : {0.0, 10000.0, 100000.0}) {
      for (const double latitude : {1.0, 8.0, 30.0, 45.0, 60.0, 89.0, 90.0}) {
        SCOPED_TRACE(::testing::Message() << m.label << ", " << latitude << " deg, " << h
                                          << " m");
        // Negating the latitude flips only the sign bit of the angle, and squares and products
        // keep their magnitude, so no tolerance is needed.
        EXPECT_EQ(gravity(m.method, h, -latitude * kRadiansPerDegree),
                  gravity(m.method, h, latitude * kRadiansPerDegree));
      }
    }
  }
}

TEST_F(EllipsoidalMethodsTest, ResultDoesNotDependOnLongitude) {
  for (const NamedMethod& m : kMethods) {
    for (const double h : {0.0, 1000.0, 20000.0, 100000.0}) {
      for (int latitude = -90; latitude <= 90; latitude += 5) {
        const double reference = gravity(m.method, h, latitude * kRadiansPerDegree);
        for (const double longitude : {-179.0, -90.0, 33.0, 137.5, 180.0}) {
          SCOPED_TRACE(::testing::Message() << m.label << ", " << latitude << " deg, "
                                            << longitude << " deg, " << h << " m");
          const double g =
              gravity(m.method, h, latitude * kRadiansPerDegree, longitude * kRadiansPerDegree);
          // Looser than the agreement between the methods, because the sine and cosine of each
          // longitude round differently before the rest of the calculation starts.
          EXPECT_LE(std::fabs(g - reference) / reference, 1e-13);
        }
      }
    }
  }
}

TEST_F(EllipsoidalMethodsTest, NaNFlowsThrough) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* label;
    double h, phi, lambda, outputScale;
  };
  // The last row lies 6378137 − 6000000 = 378137 m from the centre on the equator, inside the
  // focal distance of about 521854 m, so finite input also has to end in NaN.
  const Case kCases[] = {
      {"height", nan, k45Degrees, 0.0, 1.0},
      {"latitude", 10000.0, nan, 0.0, 1.0},
      {"longitude", 10000.0, k45Degrees, nan, 1.0},
      {"output scale", 10000.0, k45Degrees, 0.0, nan},
      {"within the focal distance", -6000000.0, 0.0, 0.0, 1.0},
  };
  for (const NamedMethod& m : kMethods) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(::testing::Message() << m.label << ", " << c.label);
      EXPECT_TRUE(std::isnan(gravity(m.method, c.h, c.phi, c.lambda, c.outputScale)));
    }
    SCOPED_TRACE(::testing::Message() << m.label << ", gravitational constant");
    // The fixture's helper fixes GM to the context's value, so a NaN there has to go through the
    // pointer directly.
    EXPECT_TRUE(
        std::isnan(m.method(10000.0, k45Degrees, 0.0, context.cache, context.e2, nan, 1.0)));
  }
}

}  // namespace
}  // namespace ellipsofield

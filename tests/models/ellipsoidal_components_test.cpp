#include "models/ellipsoidal_components.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "tests/models/model_context.h"
#include "tests/support/stated_value.h"
#include "tests/support/cache_gravity.h"

namespace ellipsofield {
namespace {

using namespace testing;  // the models' test helpers

struct Components {
  double gammaU, gammaBeta, cosBeta, sinBeta, u, bigU, w;
};

Components componentsAt(const ModelContext& context, double h, double phi, double lambda,
                        double gm) {
  const double s = std::sin(phi);
  Components c;
  ellipsoidalGravityComponents(h, std::cos(phi), s, std::cos(lambda), std::sin(lambda),
                               prepareGravityCallConstants(context.cache, context.e2, gm, 1.0),
                               c.gammaU, c.gammaBeta, c.cosBeta, c.sinBeta, c.u, c.bigU, c.w);
  return c;
}

Components componentsAt(const ModelContext& context, double h, double phi) {
  return componentsAt(context, h, phi, 0.0, context.constants.gm);
}

class EllipsoidalComponentsTest : public ::testing::Test {
 protected:
  ModelContext context;
};

// Stated to 11 or more significant digits.
TEST_F(EllipsoidalComponentsTest, FortyFiveDegreesAtTenKilometres) {
  const Components c = componentsAt(context, 10000.0, k45Degrees);
  EXPECT_TRUE(matchesStated(c.gammaU, "-9.7754141873305"));
  EXPECT_TRUE(matchesStated(c.gammaBeta, "-1.3275016437e-04"));
  EXPECT_TRUE(matchesStated(c.cosBeta, "0.70829316778"));
  EXPECT_TRUE(matchesStated(c.sinBeta, "0.70591840072"));
  EXPECT_TRUE(matchesStated(c.u, "6366769.1224"));
  EXPECT_TRUE(matchesStated(c.bigU, "4.0808080664563e13"));
  EXPECT_TRUE(matchesStated(c.w, "0.99832462534"));
}

TEST_F(EllipsoidalComponentsTest, FortyFiveDegreesOnTheEllipsoid) {
  const Components c = componentsAt(context, 0.0, k45Degrees);
  EXPECT_TRUE(matchesStated(c.gammaU, "-9.8061977693819"));
  EXPECT_LT(std::fabs(c.gammaBeta), 1e-11);
}

// Without the frame's centrifugal acceleration γβ no longer vanishes on the ellipsoid: the ω²
// inside the q/q0 term stays.
TEST_F(EllipsoidalComponentsTest, NoCentrifugalDropsOnlyTheFrameTerm) {
  context.cache.noCentrifugal = 1;
  const Components c = componentsAt(context, 0.0, k45Degrees);
  EXPECT_TRUE(matchesStated(c.gammaU, "-9.8231840743940"));
  EXPECT_TRUE(matchesStated(c.gammaBeta, "0.016986305011"));
}

// The ellipsoid u = b is a level surface of the normal field, so gravity is normal to it.
TEST_F(EllipsoidalComponentsTest, EllipsoidIsALevelSurface) {
  for (int tenths = -900; tenths <= 900; ++tenths) {
    const double latitude = tenths * 0.1;
    SCOPED_TRACE(latitude);
    const Components c = componentsAt(context, 0.0, latitude * kRadiansPerDegree);
    EXPECT_LT(std::fabs(c.gammaBeta), 3e-12);
    EXPECT_NEAR(c.u, context.constants.semiMinorAxis, 5e-5);
  }
}

// Only the sign of sin φ changes, and z, β and sin β are odd in it.
TEST_F(EllipsoidalComponentsTest, SouthernLatitudeMirrorsNorthern) {
  for (const double h : {0.0, 10000.0, 100000.0}) {
    for (const double latitude : {1.0, 8.0, 30.0, 45.0, 60.0, 89.0, 90.0}) {
      SCOPED_TRACE(::testing::Message() << latitude << " deg, " << h << " m");
      const Components north = componentsAt(context, h, latitude * kRadiansPerDegree);
      const Components south = componentsAt(context, h, -latitude * kRadiansPerDegree);
      EXPECT_EQ(south.gammaU, north.gammaU);
      EXPECT_EQ(south.gammaBeta, -north.gammaBeta);
      EXPECT_EQ(south.cosBeta, north.cosBeta);
      EXPECT_EQ(south.sinBeta, -north.sinBeta);
      EXPECT_EQ(south.u, north.u);
      EXPECT_EQ(south.bigU, north.bigU);
      EXPECT_EQ(south.w, north.w);
    }
  }
}

// λ enters only through x² + y², whose rounding is all that changes with it.
TEST_F(EllipsoidalComponentsTest, MagnitudeDoesNotDependOnLongitude) {
  const double gm = context.constants.gm;
  for (const double h : {0.0, 1000.0, 20000.0, 100000.0}) {
    for (int latitude = -90; latitude <= 90; latitude += 5) {
      const Components meridian = componentsAt(context, h, latitude * kRadiansPerDegree, 0.0, gm);
      const double reference = std::hypot(meridian.gammaU, meridian.gammaBeta);
      for (const double longitude : {-179.0, -90.0, 33.0, 137.5, 180.0}) {
        SCOPED_TRACE(::testing::Message() << latitude << " deg, " << longitude << " deg, " << h
                                          << " m");
        const Components c = componentsAt(context, h, latitude * kRadiansPerDegree,
                                          longitude * kRadiansPerDegree, gm);
        EXPECT_LE(std::fabs(std::hypot(c.gammaU, c.gammaBeta) - reference) / reference, 1e-13);
      }
    }
  }
}

// The rate in use is recovered from the centrifugal term that NO_CENTRIFUGAL removes:
// cβ = (1/w) r ωr² cos β sin β, the difference of γβ with and without it.
double rotationRateInUse(ModelContext& context) {
  const double h = 10000.0;
  context.cache.noCentrifugal = 0;
  const Components with = componentsAt(context, h, k45Degrees);
  context.cache.noCentrifugal = 1;
  const Components without = componentsAt(context, h, k45Degrees);
  const double centrifugalBeta = without.gammaBeta - with.gammaBeta;
  return std::sqrt(centrifugalBeta * with.w /
                   (std::sqrt(with.bigU) * with.cosBeta * with.sinBeta));
}

struct RateCase {
  const char* label;
  int precessing;
  int month;
  double day;
  double year;
  const char* rate;  // rad/s, to the digits it is stated to
};

const RateCase kRates[] = {
    {"fixed rate, whatever the date", 0, 7, 4.0, 2050.0, "7.292115000e-05"},
    {"precessing at J2000.0", 1, 1, 1.0, 2000.0, "7.2921158553e-05"},
    {"precessing a Julian century later", 1, 1, 1.0, 2100.0, "7.29211585573e-05"},
};

TEST_F(EllipsoidalComponentsTest, RotationRateFollowsPrecessingAndDate) {
  for (const RateCase& c : kRates) {
    SCOPED_TRACE(c.label);
    context.cache.precessing = c.precessing;
    context.cache.month = c.month;
    context.cache.day = c.day;
    context.cache.year = c.year;
    EXPECT_TRUE(matchesStated(rotationRateInUse(context), c.rate));
  }
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

void expectNaNExceptU(const Components& c) {
  EXPECT_TRUE(std::isnan(c.gammaU));
  EXPECT_TRUE(std::isnan(c.gammaBeta));
  EXPECT_TRUE(std::isnan(c.cosBeta));
  EXPECT_TRUE(std::isnan(c.sinBeta));
  EXPECT_TRUE(std::isnan(c.u));
  EXPECT_TRUE(std::isnan(c.w));
}

TEST_F(EllipsoidalComponentsTest, NaNFlowsThrough) {
  struct Case {
    const char* label;
    double h, phi, lambda, gm;
  };
  const double gm = context.constants.gm;
  const Case kCases[] = {
      {"height", kNaN, k45Degrees, 0.0, gm},
      {"latitude", 10000.0, kNaN, 0.0, gm},
      {"longitude", 10000.0, k45Degrees, kNaN, gm},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const Components out = componentsAt(context, c.h, c.phi, c.lambda, c.gm);
    expectNaNExceptU(out);
    EXPECT_TRUE(std::isnan(out.bigU));
  }
  SCOPED_TRACE("gravitational constant");
  const Components out = componentsAt(context, 10000.0, k45Degrees, 0.0, kNaN);
  EXPECT_TRUE(std::isnan(out.gammaU));
}

// Within the focal distance of the centre D < 0: u² is negative and u not a number, while
// U = E² + u² stays a finite number.
TEST_F(EllipsoidalComponentsTest, PointWithinFocalDistanceGivesNaN) {
  const Components c = componentsAt(context, -6000000.0, 0.0);
  expectNaNExceptU(c);
  EXPECT_TRUE(std::isfinite(c.bigU));
}

}  // namespace
}  // namespace ellipsofield

#include "models/level_ellipsoid.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <GeographicLib/NormalGravity.hpp>

#include "tests/support/bit_compare.h"
#include "tests/support/stated_value.h"

namespace ellipsofield {
namespace {

using testing::bitIdentical;
using testing::matchesStated;

// The ellipsoid of Mars used by the cross-checks: a, f, GM, ω.
constexpr double kMarsA = 3396190.0;
constexpr double kMarsF = 1.0 / 169.8944;
constexpr double kMarsGm = 4.282837e13;
constexpr double kMarsOmega = 7.088218e-5;

constexpr double kEarthA = 6378137.0;
constexpr double kEarthGm = 3.986004418e14;
constexpr double kEarthOmega = 7.292115e-05;

constexpr double kInf = INFINITY;

// The block's stored constants reach the formulas unchanged: the preset is no derivation.
TEST(LevelEllipsoidTest, Wgs84PresetHoldsTheStoredConstantsBitForBit) {
  Wgs84Constants c;
  fillWgs84Constants(c);
  const LevelEllipsoid e = wgs84LevelEllipsoid(c);
  const struct {
    const char* label;
    double preset;
    double stored;
  } kFields[] = {
      {"a", e.semiMajorAxis, c.semiMajorAxis},
      {"f = 1 / (1/f)", e.flattening, 1.0 / c.inverseFlattening},
      {"GM", e.gm, c.gm},
      {"omega", e.rotationRate, c.rotationRate},
      {"GM without the atmosphere", e.gmNoAtmosphere, c.gmNoAtmosphere},
      {"omega*", e.precessingRotationRateBase, c.precessingRotationRateBase},
      {"b", e.semiMinorAxis, c.semiMinorAxis},
      {"b/a", e.axisRatio, c.axisRatio},
      {"e2", e.eccentricitySquared, c.eccentricitySquared},
      {"E", e.linearEccentricity, c.linearEccentricity},
      {"gamma e", e.equatorialGravity, c.equatorialGravity},
      {"k", e.somiglianaConstant, c.somiglianaConstant},
      // m as the Taylor series forms it with the stored constants
      {"m", e.centrifugalRatio, 0.003449786506816327},
  };
  for (const auto& field : kFields) {
    SCOPED_TRACE(field.label);
    EXPECT_TRUE(bitIdentical(field.preset, field.stored));
  }
  EXPECT_EQ(e.form, PotentialForm::ClosedForms);
}

// GRS 80's derived constants as its definition publishes them (Moritz 1980), from its four
// defining constants with f found from J2.
TEST(LevelEllipsoidTest, Grs80MatchesItsPublishedDerivedConstants) {
  const LevelEllipsoid e = grs80LevelEllipsoid();
  const struct {
    const char* label;
    double derived;
    const char* published;
  } kPublished[] = {
      {"b", e.semiMinorAxis, "6356752.3141"},
      {"E", e.linearEccentricity, "521854.0097"},
      {"e2", e.eccentricitySquared, "0.00669438002290"},
      {"e'2", e.secondEccentricitySquared, "0.00673949677548"},
      {"1/f", 1.0 / e.flattening, "298.257222101"},
      {"m", e.centrifugalRatio, "0.00344978600308"},
      {"gamma e", e.equatorialGravity, "9.7803267715"},
      {"gamma p", e.polarGravity, "9.8321863685"},
      {"k", e.somiglianaConstant, "0.001931851353"},
      {"J2", e.dynamicalFormFactor, "0.00108263"},
  };
  for (const auto& constant : kPublished) {
    SCOPED_TRACE(constant.label);
    EXPECT_TRUE(matchesStated(constant.derived, constant.published));
  }
  EXPECT_EQ(e.gmNoAtmosphere, 0.0);
  EXPECT_EQ(e.precessingRotationRateBase, 0.0);
  EXPECT_EQ(e.form, PotentialForm::ClosedForms);
}

double relativeDifference(double x, double y) { return std::fabs(x - y) / std::fabs(y); }

// Every derived constant GeographicLib also derives, for ellipsoids from Mars to a near sphere.
// Both sides evaluate q0 and q0′ without their closed forms' cancellation (GeographicLib by its
// own series), so they agree to rounding: 1e-14 leaves room for a few ulp of the factors.
TEST(LevelEllipsoidTest, DerivedConstantsAgreeWithGeographicLib) {
  const struct {
    const char* label;
    LevelEllipsoid ours;
    GeographicLib::NormalGravity peer;
  } kEllipsoids[] = {
      {"GRS 80", grs80LevelEllipsoid(), GeographicLib::NormalGravity::GRS80()},
      {"Mars", levelEllipsoid(kMarsA, kMarsF, kMarsGm, kMarsOmega),
       GeographicLib::NormalGravity(kMarsA, kMarsGm, kMarsOmega, kMarsF)},
      {"WGS 84's four constants, derived",
       levelEllipsoid(kEarthA, 1.0 / 298.257223563, kEarthGm, kEarthOmega),
       GeographicLib::NormalGravity(kEarthA, kEarthGm, kEarthOmega, 1.0 / 298.257223563)},
      {"f 1/1000", levelEllipsoid(kEarthA, 1e-3, kEarthGm, kEarthOmega),
       GeographicLib::NormalGravity(kEarthA, kEarthGm, kEarthOmega, 1e-3)},
      {"near sphere, f 1e-6", levelEllipsoid(kEarthA, 1e-6, kEarthGm, kEarthOmega),
       GeographicLib::NormalGravity(kEarthA, kEarthGm, kEarthOmega, 1e-6)},
      {"flat, f 0.5", levelEllipsoid(kEarthA, 0.5, kEarthGm, kEarthOmega),
       GeographicLib::NormalGravity(kEarthA, kEarthGm, kEarthOmega, 0.5)},
  };
  for (const auto& c : kEllipsoids) {
    SCOPED_TRACE(c.label);
    EXPECT_LE(relativeDifference(c.ours.flattening, c.peer.Flattening()), 1e-14);
    EXPECT_LE(relativeDifference(c.ours.equatorialGravity, c.peer.EquatorialGravity()), 1e-14);
    EXPECT_LE(relativeDifference(c.ours.polarGravity, c.peer.PolarGravity()), 1e-14);
    EXPECT_LE(relativeDifference(c.ours.dynamicalFormFactor, c.peer.DynamicalFormFactor(2)), 1e-13);
    // k from GeographicLib's own gravity at the equator and the pole
    const double peerK =
        c.ours.axisRatio * c.peer.PolarGravity() / c.peer.EquatorialGravity() - 1.0;
    EXPECT_LE(std::fabs(c.ours.somiglianaConstant - peerK), 1e-15);
  }
}

// A sphere has E = 0, where q0 and q0′ vanish: the reduced forms keep γe, γp and J2 finite and
// give their limits, γe = GM/a² (1 − 3m/2), γp = GM/a² (1 + m), J2 = −m/3.
TEST(LevelEllipsoidTest, SphereGivesTheLimitsOfTheFormulas) {
  const LevelEllipsoid e = levelEllipsoid(kEarthA, 0.0, kEarthGm, kEarthOmega);
  const double m = e.centrifugalRatio;
  const double surfaceAttraction = kEarthGm / (kEarthA * kEarthA);
  EXPECT_EQ(e.linearEccentricity, 0.0);
  EXPECT_EQ(e.q0, 0.0);
  EXPECT_NEAR(e.reducedQ0, 2.0 / 15.0, 1e-17);
  EXPECT_NEAR(e.reducedQ0Prime, 2.0 / 5.0, 1e-17);
  EXPECT_LE(relativeDifference(e.equatorialGravity, surfaceAttraction * (1.0 - 1.5 * m)), 1e-15);
  EXPECT_LE(relativeDifference(e.polarGravity, surfaceAttraction * (1.0 + m)), 1e-15);
  EXPECT_LE(relativeDifference(e.dynamicalFormFactor, -m / 3.0), 1e-15);
  EXPECT_EQ(e.form, PotentialForm::EccentricitySeries);
}

// The closed forms serve from e′² = 0.005 up, the series below; WGS 84, GRS 80 and Mars all
// take the closed forms, the WGS 84 set's.
TEST(LevelEllipsoidTest, FormIsChosenByTheSecondEccentricity) {
  // e′² = f (2 − f) / (1 − f)² = 0.005 at f = 1 − 1/√1.005
  const double fAtThreshold = 1.0 - 1.0 / std::sqrt(1.0 + kClosedFormsFrom);
  const struct {
    const char* label;
    double f;
    PotentialForm form;
  } kCases[] = {
      {"Mars", kMarsF, PotentialForm::ClosedForms},
      {"Earth", 1.0 / 298.257223563, PotentialForm::ClosedForms},
      {"just above the threshold", fAtThreshold * (1.0 + 1e-9), PotentialForm::ClosedForms},
      {"just below the threshold", fAtThreshold * (1.0 - 1e-9), PotentialForm::EccentricitySeries},
      {"near sphere", 1e-6, PotentialForm::EccentricitySeries},
      {"sphere", 0.0, PotentialForm::EccentricitySeries},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(levelEllipsoid(kEarthA, c.f, kEarthGm, kEarthOmega).form, c.form);
  }
  EXPECT_EQ(grs80LevelEllipsoid().form, PotentialForm::ClosedForms);
}

// J2 formed from f gives the same f back: the iteration solves the equation J2 came from.
TEST(LevelEllipsoidTest, FlatteningFromJ2InvertsTheDerivation) {
  for (const double f : {0.0, 1e-6, 1e-3, 1.0 / 298.257223563, kMarsF, 0.1, 0.5}) {
    SCOPED_TRACE(f);
    const LevelEllipsoid e = levelEllipsoid(kEarthA, f, kEarthGm, kEarthOmega);
    const double back = flatteningFromJ2(kEarthA, e.dynamicalFormFactor, kEarthGm, kEarthOmega);
    EXPECT_NEAR(back, f, 4e-16 + 1e-14 * f);
  }
}

struct RefusedCase {
  const char* label;
  double a, f, gm, omega;
  const char* named;  // what the message names; null where the constants are accepted
};

const RefusedCase kDefiningCases[] = {
    {"Earth", kEarthA, 1.0 / 298.257223563, kEarthGm, kEarthOmega, nullptr},
    {"sphere at rest", 1.0, 0.0, 1.0, 0.0, nullptr},
    {"a zero", 0.0, 0.003, kEarthGm, kEarthOmega, "semi-major axis"},
    {"a negative", -kEarthA, 0.003, kEarthGm, kEarthOmega, "semi-major axis"},
    {"a infinite", kInf, 0.003, kEarthGm, kEarthOmega, "semi-major axis"},
    {"a NaN", NAN, 0.003, kEarthGm, kEarthOmega, "semi-major axis"},
    {"f negative (prolate)", kEarthA, -0.001, kEarthGm, kEarthOmega, "flattening"},
    {"f one (a disc)", kEarthA, 1.0, kEarthGm, kEarthOmega, "flattening"},
    {"f NaN", kEarthA, NAN, kEarthGm, kEarthOmega, "flattening"},
    {"GM zero", kEarthA, 0.003, 0.0, kEarthOmega, "GM"},
    {"GM negative", kEarthA, 0.003, -kEarthGm, kEarthOmega, "GM"},
    {"GM infinite", kEarthA, 0.003, kInf, kEarthOmega, "GM"},
    {"omega negative (turning the other way)", kEarthA, 0.003, kEarthGm, -kEarthOmega, nullptr},
    {"omega infinite", kEarthA, 0.003, kEarthGm, kInf, "rotation rate"},
    {"omega NaN", kEarthA, 0.003, kEarthGm, NAN, "rotation rate"},
};

TEST(LevelEllipsoidTest, DefiningConstantsAreChecked) {
  for (const RefusedCase& c : kDefiningCases) {
    SCOPED_TRACE(c.label);
    const char* message = refusedDefiningConstants(c.a, c.f, c.gm, c.omega);
    if (c.named == nullptr) {
      EXPECT_EQ(message, nullptr) << message;
      continue;
    }
    ASSERT_NE(message, nullptr);
    EXPECT_NE(std::string(message).find(c.named), std::string::npos) << message;
  }
}

TEST(LevelEllipsoidTest, J2IsCheckedForAFlatteningItGives) {
  const struct {
    const char* label;
    double j2;
    bool accepted;
  } kCases[] = {
      {"GRS 80", 108263e-8, true},
      {"zero: flattened by the rotation alone", 0.0, true},
      {"NaN", NAN, false},
      {"infinite", kInf, false},
      {"too large: e2 beyond 1", 0.4, false},
      {"too negative: a prolate body", -0.01, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    const char* message = refusedDefiningConstantsWithJ2(kEarthA, c.j2, 3986005e8, 7292115e-11);
    if (c.accepted) {
      EXPECT_EQ(message, nullptr) << message;
    } else {
      ASSERT_NE(message, nullptr);
      EXPECT_NE(std::string(message).find("J2"), std::string::npos) << message;
    }
  }
  // a, GM and ω are checked before J2 is solved with them.
  const char* message = refusedDefiningConstantsWithJ2(kEarthA, 108263e-8, -1.0, 7292115e-11);
  ASSERT_NE(message, nullptr);
  EXPECT_NE(std::string(message).find("GM"), std::string::npos) << message;
}

TEST(LevelEllipsoidTest, ConstantsOfTheOtherSettingsAreChecked) {
  EXPECT_EQ(refusedGmNoAtmosphere(3.9860009e14), nullptr);
  EXPECT_EQ(refusedPrecessingRotationRateBase(7.2921151467e-05), nullptr);
  for (const double refused : {0.0, -1.0, double(NAN), kInf}) {
    SCOPED_TRACE(refused);
    ASSERT_NE(refusedGmNoAtmosphere(refused), nullptr);
    EXPECT_NE(std::string(refusedGmNoAtmosphere(refused)).find("GM without the atmosphere"),
              std::string::npos);
    ASSERT_NE(refusedPrecessingRotationRateBase(refused), nullptr);
    EXPECT_NE(std::string(refusedPrecessingRotationRateBase(refused)).find("precessing"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace ellipsofield

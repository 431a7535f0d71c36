#include "models/wgs84_constants.h"

#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "tests/support/bit_compare.h"

namespace ellipsofield {
namespace {

using ellipsofield::testing::bitsOf;

struct StoredConstant {
  const char* label;
  double Wgs84Constants::*field;
  double literal;
};

// The published decimals, each read as a double literal.
const StoredConstant kStored[] = {
    {"semiMajorAxis", &Wgs84Constants::semiMajorAxis, 6378137.0},
    {"inverseFlattening", &Wgs84Constants::inverseFlattening, 298.257223563},
    {"rotationRate", &Wgs84Constants::rotationRate, 7.292115e-05},
    {"gm", &Wgs84Constants::gm, 398600441800000.0},
    {"gmNoAtmosphere", &Wgs84Constants::gmNoAtmosphere, 398600090000000.0},
    {"precessingRotationRateBase", &Wgs84Constants::precessingRotationRateBase,
     7.2921151467e-05},
    {"equatorialGravity", &Wgs84Constants::equatorialGravity, 9.7803253359},
    {"somiglianaConstant", &Wgs84Constants::somiglianaConstant, 0.00193185265241},
    {"eccentricitySquared", &Wgs84Constants::eccentricitySquared, 0.00669437999014},
    {"linearEccentricity", &Wgs84Constants::linearEccentricity, 521854.00842339},
    {"semiMinorAxis", &Wgs84Constants::semiMinorAxis, 6356752.3142},
    {"axisRatio", &Wgs84Constants::axisRatio, 0.996647189335},
};

TEST(Wgs84ConstantsTest, EveryFieldHoldsItsLiteralBitForBit) {
  Wgs84Constants constants;
  // Garbage first, so a field the fill forgets cannot pass by chance.
  std::memset(&constants, 0xA5, sizeof constants);
  fillWgs84Constants(constants);
  for (const StoredConstant& c : kStored) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(bitsOf(constants.*c.field), bitsOf(c.literal));
  }
  EXPECT_EQ(sizeof constants, sizeof kStored / sizeof kStored[0] * sizeof(double));
}

// The dependent constants are stored, not derived from a and 1/f; the derived doubles differ.
TEST(Wgs84ConstantsTest, DependentConstantsAreNotDerived) {
  Wgs84Constants constants;
  fillWgs84Constants(constants);
  const double a = constants.semiMajorAxis;
  const double f = 1.0 / constants.inverseFlattening;
  const double b = a * (1.0 - f);
  EXPECT_EQ(b, 6356752.314245179);  // the derived value this check relies on
  EXPECT_EQ(constants.semiMinorAxis, 6356752.3142);
  EXPECT_NE(constants.semiMinorAxis, b);
  EXPECT_NE(constants.eccentricitySquared, 0.0066943799901413165);
  EXPECT_NE(constants.linearEccentricity, 521854.00842338527);
  EXPECT_NE(constants.axisRatio, 0.9966471893352525);
  EXPECT_NE(constants.rotationRate, constants.precessingRotationRateBase);
}

}  // namespace
}  // namespace ellipsofield

// Ellipsoids other than WGS 84 and the gravity vector at the library's surface: which constants
// and requests are refused, what a preset holds, that the vector is the exact method's and that
// the arrays give the one-point calls' bits for every ellipsoid.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ellipsofield/ellipsofield.h"
#include "tests/support/stated_value.h"

namespace {

using ellipsofield::Date;
using ellipsofield::EarthCentred;
using ellipsofield::Ellipsoid;
using ellipsofield::Method;
using ellipsofield::NormalGravity;
using ellipsofield::NorthEastDown;
using ellipsofield::Settings;
using ellipsofield::SettingsError;
using ellipsofield::Units;
using ellipsofield::testing::matchesStated;

std::uint64_t bitsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

constexpr double kEarthA = 6378137.0;
constexpr double kEarthGm = 3.986004418e14;
constexpr double kEarthOmega = 7.292115e-5;

Ellipsoid mars() {
  return Ellipsoid::fromFlattening(3396190.0, 1.0 / 169.8944, 4.282837e13, 7.088218e-5);
}
Ellipsoid nearSphere() { return Ellipsoid::fromFlattening(kEarthA, 1e-6, kEarthGm, kEarthOmega); }

struct NamedEllipsoid {
  const char* name;
  Ellipsoid ellipsoid;
};

const NamedEllipsoid kEllipsoids[] = {
    {"WGS 84", Ellipsoid::WGS84()},
    {"GRS 80", Ellipsoid::GRS80()},
    {"Mars", mars()},
    {"near sphere", nearSphere()},
    {"sphere", Ellipsoid::fromFlattening(kEarthA, 0.0, kEarthGm, kEarthOmega)},
};

Settings settingsFor(const Ellipsoid& ellipsoid, Method method = Method::Exact,
                     Units units = Units::Metric) {
  Settings s;
  s.ellipsoid = ellipsoid;
  s.method = method;
  s.units = units;
  return s;
}

// The message names the constant or setting at fault.
void expectRefused(const std::function<void()>& make, const char* named) {
  try {
    make();
    ADD_FAILURE() << "accepted";
  } catch (const SettingsError& e) {
    EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
  }
}

TEST(EllipsoidConstants, RefusedNamingTheConstant) {
  const double inf = INFINITY;
  const double nan = NAN;
  const struct {
    const char* label;
    std::function<void()> make;
    const char* named;
  } kRefused[] = {
      {"a = 0", [] { Ellipsoid::fromFlattening(0.0, 0.003, kEarthGm, kEarthOmega); },
       "semi-major axis"},
      {"a < 0", [] { Ellipsoid::fromFlattening(-1.0, 0.003, kEarthGm, kEarthOmega); },
       "semi-major axis"},
      {"a infinite", [=] { Ellipsoid::fromFlattening(inf, 0.003, kEarthGm, kEarthOmega); },
       "semi-major axis"},
      {"a NaN", [=] { Ellipsoid::fromFlattening(nan, 0.003, kEarthGm, kEarthOmega); },
       "semi-major axis"},
      {"f < 0", [] { Ellipsoid::fromFlattening(kEarthA, -1e-9, kEarthGm, kEarthOmega); },
       "flattening"},
      {"f = 1", [] { Ellipsoid::fromFlattening(kEarthA, 1.0, kEarthGm, kEarthOmega); },
       "flattening"},
      {"f NaN", [=] { Ellipsoid::fromFlattening(kEarthA, nan, kEarthGm, kEarthOmega); },
       "flattening"},
      {"GM = 0", [] { Ellipsoid::fromFlattening(kEarthA, 0.003, 0.0, kEarthOmega); }, "GM"},
      {"GM infinite", [=] { Ellipsoid::fromFlattening(kEarthA, 0.003, inf, kEarthOmega); }, "GM"},
      {"omega NaN", [=] { Ellipsoid::fromFlattening(kEarthA, 0.003, kEarthGm, nan); },
       "rotation rate"},
      {"omega infinite", [=] { Ellipsoid::fromFlattening(kEarthA, 0.003, kEarthGm, inf); },
       "rotation rate"},
      // J2 = 0.5 asks for more flattening than any ellipsoid has; GM is checked before it.
      {"J2 too large", [] { Ellipsoid::fromJ2(kEarthA, 0.5, kEarthGm, kEarthOmega); }, "J2"},
      {"J2 NaN", [=] { Ellipsoid::fromJ2(kEarthA, nan, kEarthGm, kEarthOmega); }, "J2"},
      {"J2 with GM < 0", [] { Ellipsoid::fromJ2(kEarthA, 1e-3, -1.0, kEarthOmega); }, "GM"},
      {"GM without the atmosphere 0", [] { Ellipsoid::GRS80().withGmWithoutAtmosphere(0.0); },
       "without the atmosphere"},
      {"omega* NaN", [=] { Ellipsoid::GRS80().withPrecessingRotationRateBase(nan); }, "precessing"},
  };
  for (const auto& c : kRefused) {
    SCOPED_TRACE(c.label);
    expectRefused(c.make, c.named);
  }
}

TEST(EllipsoidConstants, PresetsHoldTheirPublishedConstants) {
  const Ellipsoid wgs84 = Ellipsoid::WGS84();
  EXPECT_EQ(wgs84.preset(), Ellipsoid::Preset::WGS84);
  EXPECT_EQ(wgs84.semiMajorAxis(), 6378137.0);
  EXPECT_TRUE(matchesStated(1.0 / wgs84.flattening(), "298.257223563"));
  EXPECT_EQ(wgs84.gm(), 3.986004418e14);
  EXPECT_EQ(wgs84.rotationRate(), 7.292115e-5);
  EXPECT_EQ(wgs84.gmWithoutAtmosphere(), 3.9860009e14);
  EXPECT_EQ(wgs84.precessingRotationRateBase(), 7.2921151467e-5);

  const Ellipsoid grs80 = Ellipsoid::GRS80();
  EXPECT_EQ(grs80.preset(), Ellipsoid::Preset::GRS80);
  EXPECT_EQ(grs80.gm(), 3.986005e14);
  EXPECT_TRUE(matchesStated(1.0 / grs80.flattening(), "298.257222101"));
  EXPECT_FALSE(grs80.gmWithoutAtmosphere().has_value());
  EXPECT_FALSE(grs80.precessingRotationRateBase().has_value());
  // A user's ellipsoid from GRS 80's J2 is GRS 80, bit for bit.
  const Ellipsoid fromJ2 = Ellipsoid::fromJ2(6378137.0, 1.08263e-3, 3.986005e14, 7.292115e-5);
  EXPECT_EQ(fromJ2.preset(), Ellipsoid::Preset::None);
  EXPECT_EQ(bitsOf(fromJ2.flattening()), bitsOf(grs80.flattening()));
  const NormalGravity presetGravity(settingsFor(grs80));
  const NormalGravity userGravity(settingsFor(fromJ2));
  EXPECT_EQ(bitsOf(presetGravity(1500.0, 37.0, 12.0)), bitsOf(userGravity(1500.0, 37.0, 12.0)));
}

// GM without the atmosphere and the precessing frame's ω* exist for WGS 84 alone: another
// ellipsoid refuses the settings that read them until it is given its own, which is then used.
TEST(EllipsoidConstants, WgsOnlySettingsNeedTheirConstant) {
  Settings noAtmosphere = settingsFor(Ellipsoid::GRS80(), Method::CloseApproximation);
  noAtmosphere.atmosphere = false;
  expectRefused([&] { NormalGravity{noAtmosphere}; }, "GM without the atmosphere");
  Settings precessing = settingsFor(mars());
  precessing.precessingDate = Date{1, 1.0, 2000.0};
  expectRefused([&] { NormalGravity{precessing}; }, "precessing");

  // Given GM′ = GM, leaving the atmosphere out changes no bit.
  const Ellipsoid grs80 = Ellipsoid::GRS80();
  noAtmosphere.ellipsoid = grs80.withGmWithoutAtmosphere(grs80.gm());
  const NormalGravity withAtmosphere(settingsFor(grs80, Method::CloseApproximation));
  EXPECT_EQ(bitsOf(NormalGravity(noAtmosphere)(2500.0, -41.0, 3.0)),
            bitsOf(withAtmosphere(2500.0, -41.0, 3.0)));
  // Given ω* = ω − 7.086e-12 rad/s, the rate at J2000.0 is ω to within the 4.3e-15 rad/s per
  // century term, half a day's worth here.
  const Ellipsoid marsFrame =
      mars().withPrecessingRotationRateBase(mars().rotationRate() - 7.086e-12);
  precessing.ellipsoid = marsFrame;
  const double fixedRate = NormalGravity(settingsFor(mars()))(1000.0, 60.0, 0.0);
  const double atJ2000 = NormalGravity(precessing)(1000.0, 60.0, 0.0);
  EXPECT_NEAR(atJ2000, fixedRate, 1e-15 * fixedRate);
  EXPECT_NE(NormalGravity(precessing)(1000.0, 60.0, 0.0),
            NormalGravity(settingsFor(grs80))(1000.0, 60.0, 0.0));
}

// Only ω² enters normal gravity: a body turning the other way has the same field, bit for bit.
TEST(EllipsoidConstants, RotationInEitherSenseGivesTheSameField) {
  const Ellipsoid east = mars();
  const Ellipsoid west = Ellipsoid::fromFlattening(east.semiMajorAxis(), east.flattening(),
                                                   east.gm(), -east.rotationRate());
  for (const Method method : {Method::TaylorSeries, Method::CloseApproximation, Method::Exact}) {
    const NormalGravity a(settingsFor(east, method));
    const NormalGravity b(settingsFor(west, method));
    for (const double latitude : {-70.0, 0.0, 33.0}) {
      EXPECT_EQ(bitsOf(a(2500.0, latitude, 40.0)), bitsOf(b(2500.0, latitude, 40.0)))
          << static_cast<int>(method) << ", " << latitude;
    }
  }
  const NormalGravity a(settingsFor(east));
  const NormalGravity b(settingsFor(west));
  EXPECT_EQ(bitsOf(a.northEastDown(2500.0, 33.0, 40.0).north),
            bitsOf(b.northEastDown(2500.0, 33.0, 40.0).north));
}

// A sphere that does not turn attracts as a point mass: GM / r², straight down.
TEST(EllipsoidConstants, StillSphereIsAPointMass) {
  const NormalGravity gravity(settingsFor(Ellipsoid::fromFlattening(kEarthA, 0.0, kEarthGm, 0.0)));
  for (const double h : {0.0, 12000.0, 4e5, 3e7}) {
    for (const double latitude : {-90.0, -33.0, 0.0, 71.0, 90.0}) {
      SCOPED_TRACE(::testing::Message() << h << " m, " << latitude << " deg");
      const double expected = kEarthGm / ((kEarthA + h) * (kEarthA + h));
      const NorthEastDown v = gravity.northEastDown(h, latitude, 25.0);
      EXPECT_NEAR(v.down, expected, 4e-16 * expected);
      EXPECT_LE(std::fabs(v.north), 1e-15 * expected);
    }
  }
}

TEST(GravityVector, OnlyTheExactMethodGivesIt) {
  for (const Method method : {Method::TaylorSeries, Method::CloseApproximation}) {
    const NormalGravity gravity(settingsFor(Ellipsoid::WGS84(), method));
    std::vector<double> in(3, 1.0), a(3), b(3), c(3);
    expectRefused([&] { gravity.northEastDown(0.0, 45.0); }, "exact method");
    expectRefused([&] { gravity.earthCentred(0.0, 45.0, 0.0); }, "exact method");
    expectRefused([&] { gravity.northEastDown(in, in, in, a, b, c); }, "exact method");
    expectRefused([&] { gravity.earthCentred(in, in, in, a, b, c); }, "exact method");
  }
}

// How many doubles apart two positive doubles are.
std::uint64_t ulpsApart(double a, double b) {
  const std::uint64_t x = bitsOf(a);
  const std::uint64_t y = bitsOf(b);
  return x > y ? x - y : y - x;
}

// The local components are the exact method's own, times the output scale. In m/s² their
// magnitude, formed as the method forms it, is its magnitude bit for bit. In ft/s² the scale
// rounds each component and the magnitude on its own, so the two may differ by the roundings
// of the three products: two units in the last place at most. The Earth-centred vector has that
// length to the rounding of its turn (a few units in the last place); east is 0.
TEST(GravityVector, MagnitudeIsTheExactMethods) {
  for (const NamedEllipsoid& e : kEllipsoids) {
    for (const Units units : {Units::Metric, Units::English}) {
      const NormalGravity gravity(settingsFor(e.ellipsoid, Method::Exact, units));
      const std::uint64_t allowedUlps = units == Units::Metric ? 0 : 2;
      for (const double h : {0.0, 850.0, 20000.0, 1e6, -300.0}) {
        for (double latitude = -95.0; latitude <= 95.0; latitude += 2.5) {
          for (const double longitude : {-200.0, -75.0, 0.0, 45.0, 179.0}) {
            SCOPED_TRACE(::testing::Message()
                         << e.name << ", units " << static_cast<int>(units) << ", " << h << ", "
                         << latitude << ", " << longitude);
            const double magnitude = gravity(h, latitude, longitude);
            const NorthEastDown local = gravity.northEastDown(h, latitude, longitude);
            const double localMagnitude =
                std::sqrt(local.north * local.north + local.down * local.down);
            ASSERT_LE(ulpsApart(localMagnitude, magnitude), allowedUlps)
                << localMagnitude << " against " << magnitude;
            ASSERT_EQ(local.east, 0.0);
            ASSERT_GT(local.down, 0.0);
            const EarthCentred g = gravity.earthCentred(h, latitude, longitude);
            ASSERT_NEAR(std::sqrt(g.x * g.x + g.y * g.y + g.z * g.z), magnitude, 1e-15 * magnitude);
          }
        }
      }
    }
  }
}

// Heights in feet give the vector in ft/s², the metric one times feet per metre.
TEST(GravityVector, EnglishUnitsScaleTheComponents) {
  const double feetPerMetre = 1.0 / 0.3048;
  const NormalGravity metric(settingsFor(mars()));
  const NormalGravity english(settingsFor(mars(), Method::Exact, Units::English));
  for (const double h : {0.0, 3048.0, 91440.0}) {
    const NorthEastDown m = metric.northEastDown(h, 52.0, 10.0);
    const NorthEastDown f = english.northEastDown(h * feetPerMetre, 52.0, 10.0);
    EXPECT_NEAR(f.north, m.north * feetPerMetre, 1e-15 * std::fabs(f.down));
    EXPECT_NEAR(f.down, m.down * feetPerMetre, 1e-15 * f.down);
  }
}

class GravityVectorArrays : public ::testing::Test {
 protected:
  // More than one group of the fast path, wrapped angles and negative heights among them.
  std::vector<double> h, lat, lon;
  void SetUp() override {
    for (int i = 0; i < 150; ++i) {
      h.push_back(i * 613.0 - 2000.0);
      lat.push_back(i * 1.37 - 100.0);
      lon.push_back(i * 3.1 - 230.0);
    }
  }
};

// Every ellipsoid's array calls give the one-point calls' bits: the magnitude's group kernels
// and the vector's element loop alike.
TEST_F(GravityVectorArrays, ArraysGiveTheOnePointBits) {
  const std::size_t n = h.size();
  for (const NamedEllipsoid& e : kEllipsoids) {
    SCOPED_TRACE(e.name);
    for (const Method method : {Method::TaylorSeries, Method::CloseApproximation, Method::Exact}) {
      const NormalGravity gravity(settingsFor(e.ellipsoid, method));
      std::vector<double> magnitude(n);
      gravity(h, lat, lon, magnitude);
      for (std::size_t i = 0; i < n; ++i) {
        ASSERT_EQ(bitsOf(magnitude[i]), bitsOf(gravity(h[i], lat[i], lon[i])))
            << "method " << static_cast<int>(method) << ", element " << i;
      }
    }
    const NormalGravity exact(settingsFor(e.ellipsoid));
    std::vector<double> north(n), east(n, 7.0), down(n), x(n), y(n), z(n);
    exact.northEastDown(h, lat, lon, north, east, down);
    exact.earthCentred(h, lat, lon, x, y, z);
    for (std::size_t i = 0; i < n; ++i) {
      const NorthEastDown local = exact.northEastDown(h[i], lat[i], lon[i]);
      const EarthCentred g = exact.earthCentred(h[i], lat[i], lon[i]);
      ASSERT_EQ(bitsOf(north[i]), bitsOf(local.north)) << i;
      ASSERT_EQ(bitsOf(east[i]), bitsOf(0.0)) << i;
      ASSERT_EQ(bitsOf(down[i]), bitsOf(local.down)) << i;
      ASSERT_EQ(bitsOf(x[i]), bitsOf(g.x)) << i;
      ASSERT_EQ(bitsOf(y[i]), bitsOf(g.y)) << i;
      ASSERT_EQ(bitsOf(z[i]), bitsOf(g.z)) << i;
    }
  }
}

// An output may be an input array itself; lengths that differ, or a view without data, are
// refused before anything is written.
TEST_F(GravityVectorArrays, OutputsMayReplaceInputsAndBadViewsWriteNothing) {
  const NormalGravity exact(settingsFor(Ellipsoid::GRS80()));
  const std::size_t n = h.size();
  std::vector<double> x(n), y(n), z(n);
  exact.earthCentred(h, lat, lon, x, y, z);
  std::vector<double> a = h, b = lat, c = lon;
  exact.earthCentred(a, b, c, c, a,
                     b);  // X over the longitudes, Y over the heights, Z over the latitudes
  for (std::size_t i = 0; i < n; ++i) {
    ASSERT_EQ(bitsOf(c[i]), bitsOf(x[i])) << i;
    ASSERT_EQ(bitsOf(a[i]), bitsOf(y[i])) << i;
    ASSERT_EQ(bitsOf(b[i]), bitsOf(z[i])) << i;
  }

  std::vector<double> out1(n, 7.0), out2(n, 7.0), out3(n, 7.0), shorter(n - 1, 7.0);
  const ellipsofield::ArrayView<const double> noData(nullptr, n);
  const ellipsofield::ArrayView<double> noOutput(nullptr, n);
  EXPECT_THROW(exact.northEastDown(h, lat, shorter, out1, out2, out3), std::invalid_argument);
  EXPECT_THROW(exact.northEastDown(h, lat, lon, out1, shorter, out3), std::invalid_argument);
  EXPECT_THROW(exact.earthCentred(h, noData, lon, out1, out2, out3), std::invalid_argument);
  EXPECT_THROW(exact.earthCentred(h, lat, lon, out1, out2, noOutput), std::invalid_argument);
  for (const auto* out : {&out1, &out2, &out3}) EXPECT_EQ(*out, std::vector<double>(n, 7.0));
  EXPECT_EQ(shorter, std::vector<double>(n - 1, 7.0));
  std::vector<double> empty;
  EXPECT_NO_THROW(exact.northEastDown(empty, empty, empty, empty, empty, empty));
}

}  // namespace

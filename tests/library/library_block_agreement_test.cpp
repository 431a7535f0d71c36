// The library is defined as the block with ACTION None: for every setting, random points in and
// far out of range give, through the library's array call and its one-point call, the very
// double the block's outputs callback gives, driven through the stand-in host.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "block/output_evaluation.h"
#include "block_test_support.h"
#include "ellipsofield/normal_gravity.h"

namespace {

using blocktest::bitsOf;

struct Setting {
  std::string name;
  ellipsofield::Settings library;
  blocktest::Settings block;
};

// Every combination: three methods, two unit systems, with and without the atmosphere, the
// fixed rotation rate or a precessing frame at two dates (one with a fractional day), with and
// without the centrifugal terms.
std::vector<Setting> everySetting() {
  using ellipsofield::Method;
  using ellipsofield::Units;
  struct DateCase {
    const char* name;
    double month, day, year;
  };
  const DateCase dates[] = {
      {"Fixed", 0, 0, 0}, {"Jul2005", 7, 4.5, 2005}, {"Feb2024", 2, 29, 2024}};
  std::vector<Setting> settings;
  for (Method method : {Method::TaylorSeries, Method::CloseApproximation, Method::Exact}) {
    for (Units units : {Units::Metric, Units::English}) {
      for (bool atmosphere : {true, false}) {
        for (const DateCase& date : dates) {
          for (bool centrifugal : {true, false}) {
            Setting s;
            s.library.method = method;
            s.library.units = units;
            s.library.atmosphere = atmosphere;
            s.library.centrifugal = centrifugal;
            s.block.model = static_cast<double>(method);
            s.block.units = static_cast<double>(units);
            s.block.noAtmos = atmosphere ? 0 : 1;
            s.block.noCentrifugal = centrifugal ? 0 : 1;
            s.block.action = 1;
            if (date.month != 0) {
              s.library.precessingDate =
                  ellipsofield::Date{static_cast<int>(date.month), date.day, date.year};
              s.block.precessing = 1;
              s.block.month = date.month;
              s.block.day = date.day;
              s.block.year = date.year;
            }
            s.name = std::string(method == Method::TaylorSeries ? "Taylor"
                                 : method == Method::Exact      ? "Exact"
                                                                : "Close") +
                     (units == Units::Metric ? "Metric" : "English") +
                     (atmosphere ? "" : "NoAtmos") + date.name +
                     (centrifugal ? "" : "NoCentrifugal");
            settings.push_back(s);
          }
        }
      }
    }
  }
  return settings;
}

void PrintTo(const Setting& setting, std::ostream* os) { *os << setting.name; }

struct Points {
  std::vector<double> h, lat, lon;
};

// Mostly ordinary points, a share beyond ±90° latitude, ±180° longitude, below the ellipsoid
// and above 20 km, and every special value in each input.
Points randomPoints(std::size_t n, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double specials[] = {0.0,   -0.0,  nan,    inf,     -inf,  90.0,
                             -90.0, 180.0, -180.0, 20000.0, 1e300, -1e-300};
  Points p;
  for (std::size_t i = 0; i < n; ++i) {
    const double wide = unit(random);
    p.h.push_back(wide < 0.1   ? -2e4 + unit(random) * 2e4
                  : wide < 0.3 ? 2e4 + unit(random) * 1e7
                               : unit(random) * 2e4);
    p.lat.push_back(unit(random) < 0.3 ? (unit(random) - 0.5) * 2000.0
                                       : (unit(random) - 0.5) * 180.0);
    p.lon.push_back(unit(random) < 0.3 ? (unit(random) - 0.5) * 4000.0
                                       : (unit(random) - 0.5) * 360.0);
  }
  for (std::size_t k = 0; k < std::size(specials) && k < n; ++k) {
    p.h[3 * k % n] = specials[k];
    p.lat[(3 * k + 1) % n] = specials[k];
    p.lon[(3 * k + 2) % n] = specials[k];
  }
  return p;
}

// The block's outputs for the points, `width` elements per outputs call.
std::vector<double> blockOutputs(const blocktest::Settings& settings, const Points& p,
                                 std::size_t width) {
  standin::HostSession session;
  blocktest::StartedBlock block(settings);
  std::vector<double> out;
  for (std::size_t base = 0; base < p.h.size(); base += width) {
    const std::size_t end = std::min(p.h.size(), base + width);
    block.host().connectInput(0, {p.h.begin() + base, p.h.begin() + end});
    block.host().connectInput(1, {p.lat.begin() + base, p.lat.begin() + end});
    block.host().connectInput(2, {p.lon.begin() + base, p.lon.begin() + end});
    block.host().connectOutput(static_cast<int>(end - base), 0.0);
    ellipsofield::mdlComputeOutputs(block.record(), 0);
    EXPECT_EQ(block.host().errorStatus(), nullptr);
    const std::vector<double> step = block.host().output();
    out.insert(out.end(), step.begin(), step.end());
  }
  EXPECT_TRUE(session.warnings().empty());
  return out;
}

// How a NaN result is compared: by its bits, or as a NaN of either sign and any payload.
enum class NaNs { Bits, AnyNaN };

std::size_t mismatches(const std::vector<double>& got, const std::vector<double>& block,
                       const Points& p, const char* road, NaNs nans = NaNs::Bits) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < block.size(); ++i) {
    if (bitsOf(got[i]) == bitsOf(block[i])) continue;
    if (nans == NaNs::AnyNaN && std::isnan(got[i]) && std::isnan(block[i])) continue;
    if (++count <= 5) {
      ADD_FAILURE() << road << ", element " << i << " (h " << p.h[i] << ", lat " << p.lat[i]
                    << ", lon " << p.lon[i] << "): " << got[i] << " vs the block's " << block[i];
    }
  }
  return count;
}

class LibraryBlockAgreement : public ::testing::TestWithParam<Setting> {};

// 5000 points in one wide step (the block's grouped library calls) and in steps of 7.
TEST_P(LibraryBlockAgreement, ArrayAndPointCallsGiveTheBlocksBits) {
  const Setting& setting = GetParam();
  const Points p = randomPoints(5000, 0x5eed0000u + std::hash<std::string>{}(setting.name));
  const ellipsofield::NormalGravity gravity(setting.library);

  std::vector<double> array(p.h.size(), -1.0);
  gravity(p.h, p.lat, p.lon, array);
  std::vector<double> points;
  for (std::size_t i = 0; i < p.h.size(); ++i)
    points.push_back(gravity(p.h[i], p.lat[i], p.lon[i]));

  const std::vector<double> wide = blockOutputs(setting.block, p, p.h.size());
  const std::vector<double> narrow = blockOutputs(setting.block, p, 7);
  ASSERT_EQ(wide.size(), p.h.size());
  EXPECT_EQ(mismatches(array, wide, p, "array call"), 0u);
  EXPECT_EQ(mismatches(narrow, wide, p, "block in steps of 7"), 0u);
  // The one-point call is the block's width-1 step, whose NaNs, in a build with other code
  // generation (the sanitizers'), may carry another sign than the wide step's; the next test
  // holds it to the width-1 step's bits.
  EXPECT_EQ(mismatches(points, wide, p, "point call", NaNs::AnyNaN), 0u);
}

// The block's width-1 steps take their own road; the library's point call must meet it.
TEST_P(LibraryBlockAgreement, PointCallsGiveTheBitsOfWidthOneSteps) {
  const Setting& setting = GetParam();
  const Points p = randomPoints(300, 0xa11ce);
  const ellipsofield::NormalGravity gravity(setting.library);
  std::vector<double> points;
  for (std::size_t i = 0; i < p.h.size(); ++i)
    points.push_back(gravity(p.h[i], p.lat[i], p.lon[i]));
  EXPECT_EQ(mismatches(points, blockOutputs(setting.block, p, 1), p, "point call"), 0u);
}

INSTANTIATE_TEST_SUITE_P(EverySetting, LibraryBlockAgreement, ::testing::ValuesIn(everySetting()),
                         [](const ::testing::TestParamInfo<Setting>& info) {
                           return info.param.name;
                         });

}  // namespace

// The fast path's group kernels against a plain per-element transcription of the gravity
// formulas, written here independently of the kernels and evaluated one element at a time with no
// value shared between elements: every result must carry the same bits (any NaN matches any NaN).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "block/data_cache.h"
#include "models/ellipsoidal_gravity.h"
#include "models/fast_path.h"
#include "models/taylor_series.h"
#include "models/wgs84_constants.h"
#include "tests/support/bit_compare.h"
#include "tests/support/units.h"
#include "tests/support/cache_gravity.h"

namespace {

using ellipsofield::DataCache;
using ellipsofield::CallOrder;
using ellipsofield::FastPath;
using ellipsofield::GravityMethod;
using ellipsofield::kGroupLength;
using ellipsofield::GravityCallConstants;
using ellipsofield::Wgs84Constants;

using ellipsofield::testing::bitsOf;
using ellipsofield::testing::kFeetPerMetre;
using ellipsofield::testing::sameBitsOrBothNaN;

constexpr double kDegree = ellipsofield::testing::kRadiansPerDegree;

const Wgs84Constants kStored = {6378137.0,         298.257223563,    7.292115e-05,
                                398600441800000.0, 398600090000000.0, 7.2921151467e-05,
                                9.7803253359,      0.00193185265241, 0.00669437999014,
                                521854.00842339,   6356752.3142,     0.996647189335};

// ---- Reference: one element at a time, every formula in its stated order and grouping. ----

double referenceJulianDate(const DataCache& cache) {
  double y = cache.year;
  double m = static_cast<double>(cache.month);
  const double d = cache.day;
  if (cache.month <= 2) {
    y = y - 1.0;
    m = m + 12.0;
  }
  const double a = std::floor(y * 0.01);
  const double b = std::floor(a * 0.25) + (2.0 - a);
  return std::floor((y + 4716.0) * 365.25) + std::floor((m + 1.0) * 30.6001) + b + d - 1524.0;
}

double referenceTaylor(double h, double phi, const Wgs84Constants& c, double outputScale) {
  const double s = std::sin(phi);
  const double s2 = s * s;
  const double gamma0 =
      ((s2 * c.somiglianaConstant) + 1.0) * c.equatorialGravity /
      std::sqrt(1.0 - s2 * c.eccentricitySquared);
  const double f = 1.0 / c.inverseFlattening;
  const double m = (c.semiMinorAxis / c.gm) * c.rotationRate * c.rotationRate * c.semiMajorAxis *
                   c.semiMajorAxis;
  const double t = (((m + f) + 1.0) - 2.0 * (f * s2)) / c.semiMajorAxis * h;
  const double g = (1.0 - 2.0 * t) + (h * h * 3.0) / (c.semiMajorAxis * c.semiMajorAxis);
  return gamma0 * g * outputScale;
}

struct Components {
  double gammaU, gammaBeta, cosBeta, sinBeta, u, bigU, w;
};

Components referenceComponents(double h, double bigE2, double cosPhi, double sinPhi,
                               double sin2Phi, double cosLambda, double sinLambda, double gm,
                               const DataCache& cache) {
  const Wgs84Constants& c = *cache.constants;
  const double a = c.semiMajorAxis;
  const double bigE = c.linearEccentricity;
  const double b = c.semiMinorAxis;
  const double n = a / std::sqrt(1.0 - sin2Phi * c.eccentricitySquared);
  const double p = (n + h) * cosPhi;
  const double x = p * cosLambda;
  const double y = p * sinLambda;
  const double z = (c.axisRatio * c.axisRatio * n + h) * sinPhi;
  const double x2 = x * x;
  const double y2 = y * y;
  const double z2 = z * z;
  const double d = ((x2 + y2) + z2) - bigE2;
  const double u2 = d * (std::sqrt((z2 * bigE2 * 4.0) / (d * d) + 1.0) + 1.0) * 0.5;
  const double bigU = bigE2 + u2;
  const double u = std::sqrt(u2);
  const double r = std::sqrt(bigU);
  const double beta = std::atan((r * z) / (std::sqrt(x2 + y2) * u));
  const double sinBeta = std::sin(beta);
  const double cosBeta = std::cos(beta);
  const double sin2Beta = sinBeta * sinBeta;
  const double cos2Beta = cosBeta * cosBeta;
  const double w = std::sqrt((sin2Beta * bigE2 + u2) * (1.0 / bigU));
  const double alpha = std::atan((1.0 / u) * bigE);
  const double q = (alpha * ((1.0 / bigE2) * u2 * 3.0 + 1.0) - (u / bigE) * 3.0) * 0.5;
  const double q0 =
      (std::atan(bigE / b) * (b * b * (1.0 / bigE2) * 3.0 + 1.0) - (1.0 / bigE) * b * 3.0) * 0.5;
  const double qPrime = (1.0 - alpha * ((1.0 / bigE) * u)) * ((1.0 / bigE2) * u2 + 1.0) * 3.0 - 1.0;
  double omegaR = c.rotationRate;
  if (cache.precessing != 0) {
    const double t = (referenceJulianDate(cache) - 2451545.0) * 2.7378507871321012e-05;
    omegaR = (t * 4.3e-15 + c.precessingRotationRateBase) + 7.086e-12;
  }
  double cu = 0.0;
  double cBeta = 0.0;
  if (cache.noCentrifugal == 0) {
    cu = (1.0 / w) * omegaR * omegaR * cos2Beta * u;
    cBeta = (1.0 / w) * r * omegaR * omegaR * cosBeta * sinBeta;
  }
  const double gammaBeta =
      (a * a * omegaR * omegaR * q * cosBeta * sinBeta) / (r * q0 * w) - cBeta;
  const double gammaU = cu - ((sin2Beta * 0.5 - 0.16666666666666666) * a * a * omegaR * omegaR *
                                  qPrime * bigE / (q0 * bigU) +
                              (1.0 / bigU) * gm) /
                                 w;
  return {gammaU, gammaBeta, cosBeta, sinBeta, u, bigU, w};
}

double referenceClose(double h, double phi, double lambda, const DataCache& cache, double bigE2,
                      double gm, double outputScale) {
  const double s = std::sin(phi);
  const Components k = referenceComponents(h, bigE2, std::cos(phi), s, s * s, std::cos(lambda),
                                           std::sin(lambda), gm, cache);
  return std::sqrt(k.gammaU * k.gammaU + k.gammaBeta * k.gammaBeta) * outputScale;
}

double referenceExact(double h, double phi, double lambda, const DataCache& cache, double bigE2,
                      double gm, double outputScale) {
  const double s = std::sin(phi);
  const double c = std::cos(phi);
  const double g = 1.0 - 1.0 / cache.constants->inverseFlattening;
  const double psi = std::atan(g * ((s / c) * g));
  const double cPsi = std::cos(psi);
  const double sPsi = std::sin(psi);
  const double delta = phi - psi;
  const double cDelta = std::cos(delta);
  const double sDelta = std::sin(delta);
  const Components k =
      referenceComponents(h, bigE2, c, s, s * s, std::cos(lambda), std::sin(lambda), gm, cache);
  const double r = std::sqrt(k.bigU);
  const double bigA =
      (k.cosBeta * k.u * cPsi) / (r * k.w) + (1.0 / k.w) * k.sinBeta * sPsi;
  const double bigB =
      (k.cosBeta * k.u * sPsi) / (r * k.w) - (1.0 / k.w) * k.sinBeta * cPsi;
  const double gammaR = bigB * k.gammaBeta + bigA * k.gammaU;
  const double gammaPsi =
      ((1.0 / k.w) * k.sinBeta * cPsi - (k.cosBeta * k.u * sPsi) / (r * k.w)) * k.gammaU +
      bigA * k.gammaBeta;
  const double gammaD = cDelta * (-gammaR) - gammaPsi * sDelta;
  const double gammaN = (-gammaR) * sDelta + gammaPsi * cDelta;
  return std::sqrt(gammaN * gammaN + gammaD * gammaD) * outputScale;
}

// ---- Comparison ----

std::string describe(const char* what, double h, double phi, double lambda, double expected,
                     double actual) {
  char text[256];
  std::snprintf(text, sizeof text, "%s: h=%a phi=%a lambda=%a expected %a, got %a", what, h, phi,
                lambda, expected, actual);
  return text;
}

// ---- Settings and inputs ----

struct DateCase {
  const char* label;
  std::int32_t precessing;
  std::int32_t month;
  double day;
  double year;
};

const DateCase kDates[] = {
    {"Fixed", 0, 1, 1.0, 2000.0},
    {"J2000", 1, 1, 1.0, 2000.0},
    {"LeapDayEvening", 1, 2, 29.75, 2000.0},
    {"July2005Morning", 1, 7, 4.25, 2005.0},
    {"LateCentury", 1, 12, 31.5, 2099.5},
};

// Names the date in listings of the parameterised tests.
void PrintTo(const DateCase& date, std::ostream* os) { *os << date.label; }

// Inputs as the outputs callback hands them on: heights in metres, angles in radians after the
// wrap. Mostly ordinary points, with a sprinkling of the values that bend the formulas.
struct Inputs {
  std::vector<double> h, phi, lambda;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
// -6e6 m and below put equatorial points within the focal distance (D < 0); the centre too.
const double kOddHeights[] = {kNaN, kInf, -kInf, -0.0, 0.0, -6.0e6, -6378137.0, -1.0e7, 20000.0};
const double kOddLatitudes[] = {90 * kDegree, -90 * kDegree, -0.0, 0.0, kNaN, kInf};
const double kOddLongitudes[] = {180 * kDegree, -180 * kDegree, -0.0, 0.0, kNaN, -kInf};

template <std::size_t N>
double pick(std::mt19937_64& rng, const double (&values)[N]) {
  return values[std::uniform_int_distribution<std::size_t>(0, N - 1)(rng)];
}

Inputs makeInputs(std::size_t count, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> height(-1000.0, 100000.0);
  std::uniform_real_distribution<double> latitude(-90.0, 90.0);
  std::uniform_real_distribution<double> longitude(-180.0, 180.0);
  std::uniform_int_distribution<int> percent(0, 99);
  Inputs in;
  for (std::size_t i = 0; i < count; ++i) {
    in.h.push_back(percent(rng) == 0 ? pick(rng, kOddHeights) : height(rng));
    in.phi.push_back(percent(rng) == 0 ? pick(rng, kOddLatitudes) : latitude(rng) * kDegree);
    in.lambda.push_back(percent(rng) == 0 ? pick(rng, kOddLongitudes) : longitude(rng) * kDegree);
  }
  // And every combination of the odd values, so each meets each in both lanes of a pair.
  for (double h : kOddHeights) {
    for (double phi : kOddLatitudes) {
      for (double lambda : kOddLongitudes) {
        in.h.push_back(h);
        in.phi.push_back(phi);
        in.lambda.push_back(lambda);
      }
    }
  }
  return in;
}

constexpr std::size_t kElementsPerSetting = 100000;

// One block's setting with the per-call values, prepared as the outputs callback prepares them.
struct Context {
  Wgs84Constants constants;
  DataCache cache;
  double outputScale;
  double bigE2;
  double gm;
  GravityCallConstants callConstants;
};

using PerElement = double (*)(const Context&, double h, double phi, double lambda);

// Each method's kernel with the two per-element forms it must reproduce: the transcription
// above and the models' own function.
struct MethodCase {
  const char* label;
  GravityMethod method;
  PerElement transcription;
  PerElement model;
  std::uint64_t seed;
};

const MethodCase kMethods[] = {
    {"Taylor", GravityMethod::TaylorSeries,
     [](const Context& c, double h, double phi, double) {
       return referenceTaylor(h, phi, c.constants, c.outputScale);
     },
     [](const Context& c, double h, double phi, double) {
       return ellipsofield::taylorSeriesGravity(h, phi, c.constants, c.outputScale);
     },
     11},
    {"Close", GravityMethod::CloseApproximation,
     [](const Context& c, double h, double phi, double lambda) {
       return referenceClose(h, phi, lambda, c.cache, c.bigE2, c.gm, c.outputScale);
     },
     [](const Context& c, double h, double phi, double lambda) {
       return ellipsofield::closeApproximationGravity(h, phi, lambda, c.cache, c.bigE2, c.gm,
                                                      c.outputScale);
     },
     12},
    {"Exact", GravityMethod::Exact,
     [](const Context& c, double h, double phi, double lambda) {
       return referenceExact(h, phi, lambda, c.cache, c.bigE2, c.gm, c.outputScale);
     },
     [](const Context& c, double h, double phi, double lambda) {
       return ellipsofield::exactGravity(h, phi, lambda, c.cache, c.bigE2, c.gm, c.outputScale);
     },
     13},
};

void PrintTo(const MethodCase& method, std::ostream* os) { *os << method.label; }

// The fast paths this processor runs: the baseline always, AVX where the processor has it.
std::vector<const FastPath*> fastPaths() {
  std::vector<const FastPath*> tables = {&ellipsofield::baselineFastPath()};
  if (&ellipsofield::fastPathForThisProcessor() != tables[0]) {
    tables.push_back(&ellipsofield::fastPathForThisProcessor());
  }
  return tables;
}

std::string tableName(const FastPath* table) {
  return table == &ellipsofield::baselineFastPath() ? "Baseline" : "Avx";
}

// Every way the kernels can make their calls and do their arithmetic here.
struct KernelConfiguration {
  bool grouped;
  const FastPath* table;
  std::string label() const { return std::string(grouped ? " grouped " : " ") + tableName(table); }
};

std::vector<KernelConfiguration> kernelConfigurations() {
  std::vector<KernelConfiguration> configurations;
  for (const FastPath* table : fastPaths()) {
    for (const bool grouped : {false, true}) configurations.push_back({grouped, table});
  }
  return configurations;
}

void runKernel(const MethodCase& method, const KernelConfiguration& configuration,
               const GravityCallConstants& k, int n, const double* h, const double* phi,
               const double* lambda, double* out, const ellipsofield::PerElementHook& hook = {}) {
  ellipsofield::groupKernel(*configuration.table, method.method)(
      k, n, h, phi, lambda, out,
      configuration.grouped ? CallOrder::ByMagnitude : CallOrder::ElementOrder, hook);
}

// method, units, noAtmosphere, date, noCentrifugal, calls grouped by magnitude, fast path
using Param = std::tuple<MethodCase, int, int, DateCase, int, bool, const FastPath*>;

std::string paramName(const ::testing::TestParamInfo<Param>& info) {
  const auto& [method, units, noAtmosphere, date, noCentrifugal, grouped, table] = info.param;
  return std::string(method.label) + (units == 1 ? "Metric" : "English") +
         (noAtmosphere ? "NoAtmos" : "") + date.label + (noCentrifugal ? "NoCentrifugal" : "") +
         (grouped ? "Grouped" : "") + tableName(table);
}

class GroupKernelsTest : public ::testing::TestWithParam<Param> {
 protected:
  void SetUp() override {
    const auto& [method, units, noAtmosphere, date, noCentrifugal, grouped, table] = GetParam();
    Context& c = context_;
    c.constants = kStored;
    c.cache = DataCache{};
    c.cache.method = 1;
    c.cache.units = units;
    c.cache.noAtmosphere = noAtmosphere;
    c.cache.precessing = date.precessing;
    c.cache.month = date.month;
    c.cache.day = date.day;
    c.cache.year = date.year;
    c.cache.noCentrifugal = noCentrifugal;
    c.cache.constants = &c.constants;
    c.outputScale = units == 1 ? 1.0 : kFeetPerMetre;
    c.bigE2 = c.constants.linearEccentricity * c.constants.linearEccentricity;
    c.gm = noAtmosphere == 0 ? c.constants.gm : c.constants.gmNoAtmosphere;
    c.callConstants =
        ellipsofield::prepareGravityCallConstants(c.cache, c.bigE2, c.gm, c.outputScale);
    configuration_ = {grouped, table};
  }

  // Runs the method's kernel over the inputs in batches of random length 1..kGroupLength and
  // compares every element with `perElement`; elements past a batch's end must stay untouched.
  void expectBitIdentical(const char* what, const Inputs& in, PerElement perElement) {
    const MethodCase& method = std::get<0>(GetParam());
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<int> length(1, kGroupLength);
    const double untouched = -12345.0;
    int mismatches = 0;
    for (std::size_t start = 0; start < in.h.size();) {
      const int n = static_cast<int>(
          std::min<std::size_t>(static_cast<std::size_t>(length(rng)), in.h.size() - start));
      double out[kGroupLength];
      std::fill(out, out + kGroupLength, untouched);
      runKernel(method, configuration_, context_.callConstants, n, &in.h[start], &in.phi[start],
                &in.lambda[start], out);
      for (int i = 0; i < n; ++i) {
        const std::size_t e = start + static_cast<std::size_t>(i);
        const double expected = perElement(context_, in.h[e], in.phi[e], in.lambda[e]);
        if (!sameBitsOrBothNaN(expected, out[i]) && ++mismatches <= 5) {
          ADD_FAILURE() << describe(what, in.h[e], in.phi[e], in.lambda[e], expected, out[i])
                        << " (element " << i << " of " << n << ")";
        }
      }
      for (int i = n; i < kGroupLength; ++i) ASSERT_EQ(bitsOf(out[i]), bitsOf(untouched));
      start += static_cast<std::size_t>(n);
    }
    EXPECT_EQ(mismatches, 0) << what;
  }

  Context context_{};
  KernelConfiguration configuration_{};
};

TEST_P(GroupKernelsTest, MatchesTranscription) {
  const MethodCase& method = std::get<0>(GetParam());
  expectBitIdentical("transcription", makeInputs(kElementsPerSetting, method.seed),
                     method.transcription);
}

// The kernels stand in for the per-element functions of the models, so they must agree with them
// as well as with the transcription. For the ellipsoidal methods both run the same stages, the
// kernel over the processor's lanes and the function one double wide: this holds the lane
// widths to one another, the transcription above holds the arithmetic.
TEST_P(GroupKernelsTest, MatchesModelFunction) {
  const MethodCase& method = std::get<0>(GetParam());
  expectBitIdentical("model", makeInputs(kElementsPerSetting, method.seed + 100), method.model);
}

INSTANTIATE_TEST_SUITE_P(AllSettings, GroupKernelsTest,
                         ::testing::Combine(::testing::ValuesIn(kMethods),
                                            ::testing::Values(1, 2), ::testing::Values(0, 1),
                                            ::testing::ValuesIn(kDates),
                                            ::testing::Values(0, 1), ::testing::Bool(),
                                            ::testing::ValuesIn(fastPaths())),
                         paramName);

// Angles that no call order may lose or duplicate: non-finite values, signed zeros, huge values
// and values beyond ±π/2 and ±π, among ordinary angles.
const double kAnglesOfEveryMagnitude[] = {kNaN,   0.3,   kInf,   -kInf, -1.2, 0.0,  -0.0,
                                          1.5,   1e300, -1e300, 2.0,   -2.0, 4.0,  -4.0,
                                          -0.7,  1e-300, 3.0,   -3.1,  kNaN, 7.5,  -1e10};

// Every element of a group mixing those angles, at short, odd and full group lengths and with
// each angle at each place in turn, has the bits of its own per-element result: each element is
// computed once, in its own slot, whatever order the kernel makes its calls in.
TEST(GroupKernelsOrder, EveryElementKeepsItsOwnResultForAnyAngle) {
  struct LengthCase {
    const char* label;
    int n;
  };
  static const LengthCase kLengths[] = {
      {"OneElement", 1}, {"OnePair", 2}, {"OddLast", kGroupLength - 1}, {"Full", kGroupLength}};
  constexpr int kAngleCount = sizeof kAnglesOfEveryMagnitude / sizeof kAnglesOfEveryMagnitude[0];
  Context c{};
  c.constants = kStored;
  c.cache.constants = &c.constants;
  c.outputScale = 1.0;
  c.bigE2 = c.constants.linearEccentricity * c.constants.linearEccentricity;
  c.gm = c.constants.gm;
  c.callConstants =
      ellipsofield::prepareGravityCallConstants(c.cache, c.bigE2, c.gm, c.outputScale);
  const double untouched = -12345.0;

  for (const KernelConfiguration& configuration : kernelConfigurations()) {
    for (const MethodCase& method : kMethods) {
      for (const LengthCase& length : kLengths) {
        for (int shift = 0; shift < kAngleCount; ++shift) {
          SCOPED_TRACE(std::string(method.label) + " " + length.label + " shift " +
                       std::to_string(shift) + configuration.label());
          std::vector<double> h, phi, lambda;
          for (int i = 0; i < length.n; ++i) {
            h.push_back(1000.0 * i - 500.0);  // a different result for every element
            phi.push_back(kAnglesOfEveryMagnitude[(i + shift) % kAngleCount]);
            lambda.push_back(kAnglesOfEveryMagnitude[(5 * i + shift + 3) % kAngleCount]);
          }
          double out[kGroupLength];
          std::fill(out, out + kGroupLength, untouched);
          runKernel(method, configuration, c.callConstants, length.n, h.data(), phi.data(),
                    lambda.data(), out);
          for (int i = 0; i < length.n; ++i) {
            const double expected = method.transcription(c, h[i], phi[i], lambda[i]);
            EXPECT_TRUE(sameBitsOrBothNaN(expected, out[i]))
                << describe("element", h[i], phi[i], lambda[i], expected, out[i]);
          }
          for (int i = length.n; i < kGroupLength; ++i) {
            EXPECT_EQ(bitsOf(out[i]), bitsOf(untouched));
          }
        }
      }
    }
  }
}

// The call's constants for the default settings, in metres.
GravityCallConstants defaultCallConstants() {
  Wgs84Constants constants = kStored;
  DataCache cache{};
  cache.constants = &constants;
  const double bigE2 = constants.linearEccentricity * constants.linearEccentricity;
  return ellipsofield::prepareGravityCallConstants(cache, bigE2, constants.gm, 1.0);
}

// The contract the outputs callback leans on: a batch of none writes nothing, and the result may
// be written over one of the inputs.
TEST(GroupKernelsContract, EmptyBatchWritesNothingAndOutputMayOverwriteInput) {
  const GravityCallConstants k = defaultCallConstants();
  const int n = kGroupLength - 1;
  const Inputs in = makeInputs(static_cast<std::size_t>(n), 21);

  for (const KernelConfiguration& configuration : kernelConfigurations()) {
    for (const MethodCase& c : kMethods) {
      SCOPED_TRACE(c.label + configuration.label());
      double untouched = 7.0;
      runKernel(c, configuration, k, 0, in.h.data(), in.phi.data(), in.lambda.data(), &untouched);
      EXPECT_EQ(untouched, 7.0);

      std::vector<double> separate(kGroupLength);
      runKernel(c, configuration, k, n, in.h.data(), in.phi.data(), in.lambda.data(),
                separate.data());
      // The result written over each input in turn.
      for (int overwritten = 0; overwritten < 3; ++overwritten) {
        Inputs copy = in;
        std::vector<double>* arrays[] = {&copy.h, &copy.phi, &copy.lambda};
        double* out = arrays[overwritten]->data();
        runKernel(c, configuration, k, n, copy.h.data(), copy.phi.data(), copy.lambda.data(),
                  out);
        for (int i = 0; i < n; ++i) {
          EXPECT_TRUE(sameBitsOrBothNaN(out[i], separate[i]))
              << "input " << overwritten << ", " << i;
        }
      }
    }
  }
}

}  // namespace

// The per-element hook stands for a host read the outputs callback owes every element: each
// kernel must call it exactly once per element, for every group length and either call order,
// and give the same results as without it.
TEST(GroupKernelsContract, HookIsCalledOncePerElement) {
  const GravityCallConstants k = defaultCallConstants();
  const Inputs in = makeInputs(kGroupLength, 22);
  int runs = 0;
  const ellipsofield::PerElementHook counting{
      [](const void* counter) { ++*static_cast<int*>(const_cast<void*>(counter)); }, &runs};

  for (const KernelConfiguration& configuration : kernelConfigurations()) {
    for (const MethodCase& c : kMethods) {
      for (int n = 0; n <= kGroupLength; ++n) {
        SCOPED_TRACE(std::string(c.label) + " n " + std::to_string(n) + configuration.label());
        double plain[kGroupLength];
        double withHook[kGroupLength];
        runKernel(c, configuration, k, n, in.h.data(), in.phi.data(), in.lambda.data(), plain);
        runs = 0;
        runKernel(c, configuration, k, n, in.h.data(), in.phi.data(), in.lambda.data(), withHook,
                  counting);
        EXPECT_EQ(runs, n);
        for (int i = 0; i < n; ++i) EXPECT_TRUE(sameBitsOrBothNaN(plain[i], withHook[i])) << i;
      }
    }
  }
}

// Prints, as Markdown, how accurate each method is from the surface to 10^12 m, against
// GeographicLib and against the same formulas in quadruple precision; how far up the
// ellipsoidal methods stay within 1e-12 and 2e-12 of GeographicLib; and the heights, negative
// ones included, at which a method gives NaN or infinity.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "models/degrees.h"
#include "tests/models/peer_grid.h"
#include "tests/models/quad_gravity.h"

namespace {

using ellipsofield::testing::methodGravity;
using ellipsofield::testing::peerGravity;
using ellipsofield::testing::PeerMethod;
using ellipsofield::testing::PeerTerms;
using ellipsofield::testing::Quad;

// One column of the tables: a method under one setting of the centrifugal terms.
struct Column {
  const char* title;
  PeerMethod method;
  PeerTerms terms;
};

const Column kColumns[] = {
    {"Taylor series", PeerMethod::TaylorSeries, PeerTerms::WithCentrifugal},
    {"close", PeerMethod::CloseApproximation, PeerTerms::WithCentrifugal},
    {"exact", PeerMethod::Exact, PeerTerms::WithCentrifugal},
    {"close, no centrifugal", PeerMethod::CloseApproximation, PeerTerms::WithoutCentrifugal},
    {"exact, no centrifugal", PeerMethod::Exact, PeerTerms::WithoutCentrifugal},
};

const double kLongitudesDeg[] = {0.0, 45.0, 135.0};

Quad quadGravity(const Column& c, double latitudeDeg, double longitudeDeg, double heightM) {
  const double phi = latitudeDeg * ellipsofield::kRadiansPerDegree;
  const double lambda = longitudeDeg * ellipsofield::kRadiansPerDegree;
  const bool centrifugal = c.terms == PeerTerms::WithCentrifugal;
  switch (c.method) {
    case PeerMethod::TaylorSeries:
      return ellipsofield::testing::quadTaylorSeriesGravity(heightM, phi);
    case PeerMethod::CloseApproximation:
      return ellipsofield::testing::quadCloseApproximationGravity(heightM, phi, lambda,
                                                                  centrifugal);
    case PeerMethod::Exact:
      return ellipsofield::testing::quadExactGravity(heightM, phi, lambda, centrifugal);
  }
  return Quad(NAN);
}

enum class Reference { Peer, Quad, QuadAgainstPeer };

// |g − g_ref| / g_ref at one point; NaN counts as infinite.
double deviation(const Column& c, Reference reference, double latitudeDeg, double longitudeDeg,
                 double heightM) {
  const auto method = [&] {
    return methodGravity(c.method, c.terms, latitudeDeg, longitudeDeg, heightM);
  };
  const auto peer = [&] { return peerGravity(c.terms, latitudeDeg, longitudeDeg, heightM); };
  const auto quad = [&] { return quadGravity(c, latitudeDeg, longitudeDeg, heightM); };
  double d = 0.0;
  switch (reference) {
    case Reference::Peer:
      d = std::fabs(method() - peer()) / peer();
      break;
    case Reference::Quad:
      d = ellipsofield::testing::relativeToQuad(method(), quad());
      break;
    case Reference::QuadAgainstPeer:
      d = std::fabs(static_cast<double>(quad()) - peer()) / peer();
      break;
  }
  return std::isnan(d) ? INFINITY : d;
}

std::vector<double> decadeHeights() {
  std::vector<double> heights{0.0};
  for (int k = 0; k <= 13; ++k) heights.push_back(std::pow(10.0, k));
  return heights;
}

void printHeader(const char* first) {
  std::printf("| %s |", first);
  for (const Column& c : kColumns) std::printf(" %s |", c.title);
  std::printf("\n|---|");
  for (std::size_t i = 0; i < sizeof kColumns / sizeof kColumns[0]; ++i) std::printf("---|");
  std::printf("\n");
}

// The largest deviation over latitudes −90° to 90° in 0.1° steps and kLongitudesDeg at each
// decade of height, and the latitude where it lies.
void printByHeight(Reference reference) {
  printHeader("height (m)");
  for (const double h : decadeHeights()) {
    std::printf("| %.0e |", h);
    for (const Column& c : kColumns) {
      double worst = -1.0, where = 0.0;
      for (int tenths = -900; tenths <= 900; ++tenths) {
        const double latitude = tenths * 0.1;
        for (const double longitude : kLongitudesDeg) {
          const double d = deviation(c, reference, latitude, longitude, h);
          if (d > worst) {
            worst = d;
            where = latitude;
          }
        }
      }
      std::printf(" %.1e (%g°) |", worst, where);
    }
    std::printf("\n");
  }
}

// At the equator and over the pole alone.
void printAtLatitude(double latitudeDeg) {
  std::printf("\nAt latitude %g°, longitude 0, against GeographicLib:\n\n", latitudeDeg);
  printHeader("height (m)");
  for (const double h : decadeHeights()) {
    std::printf("| %.0e |", h);
    for (const Column& c : kColumns) {
      std::printf(" %.1e |", deviation(c, Reference::Peer, latitudeDeg, 0.0, h));
    }
    std::printf("\n");
  }
}

// Over the equator near the geostationary height the centrifugal acceleration all but cancels
// the gravitation, so a relative deviation grows while the absolute one does not.
void printNearGeostationary() {
  std::printf(
      "\nThe exact method over the equator near the geostationary height:\n\n"
      "| height (m) | g (m/s²) | abs. deviation from GeographicLib (m/s²) | relative |\n"
      "|---|---|---|---|\n");
  for (const double h : {3.5e7, 3.578e7, 3.5786e7, 3.6e7}) {
    const double g = methodGravity(PeerMethod::Exact, PeerTerms::WithCentrifugal, 0.0, 0.0, h);
    const double peer = peerGravity(PeerTerms::WithCentrifugal, 0.0, 0.0, h);
    std::printf("| %.6g | %.3e | %.1e | %.1e |\n", h, g, std::fabs(g - peer),
                std::fabs(g - peer) / peer);
  }
}

// How far up the ellipsoidal methods stay within 1e-12 and 2e-12 of the peer: the largest
// deviation over latitudes −90° to 90° in 0.1° steps and the peer grid's five longitudes, at
// 0 m and 10^(k/20) m from 1 m to 10^8 m, taken cumulatively from the surface up.
void printReach() {
  std::vector<double> heights{0.0};
  for (int k = 0; k <= 160; ++k) heights.push_back(std::pow(10.0, k / 20.0));
  const double longitudes[] = {-180.0, -75.0, 0.0, 45.0, 135.0};
  std::printf(
      "\n| method | within 1e-12 up to (m) | within 2e-12 up to (m) | largest up to 10^7 m "
      "|\n|---|---|---|---|\n");
  for (const Column& c : kColumns) {
    if (c.method == PeerMethod::TaylorSeries) continue;
    double largest = 0.0, largestTo1e7 = 0.0, reach1 = 0.0, reach2 = 0.0;
    for (const double h : heights) {
      for (int tenths = -900; tenths <= 900; ++tenths) {
        for (const double longitude : longitudes) {
          largest = std::fmax(largest, deviation(c, Reference::Peer, tenths * 0.1, longitude, h));
        }
      }
      if (largest <= 1e-12) reach1 = h;
      if (largest <= 2e-12) reach2 = h;
      if (h <= 1e7) largestTo1e7 = largest;
    }
    std::printf("| %s | %.4g | %.4g | %.2e |\n", c.title, reach1, reach2, largestTo1e7);
  }
}

// Doubles in their order on the number line, as unsigned integers, for bisection.
std::uint64_t orderKey(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
}
double fromOrderKey(std::uint64_t key) {
  const std::uint64_t bits = (key >> 63) != 0 ? key & ~(std::uint64_t{1} << 63) : ~key;
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

enum class Kind { Finite, NotANumber, Infinite };
Kind kindOf(double g) {
  if (std::isnan(g)) return Kind::NotANumber;
  return std::isinf(g) ? Kind::Infinite : Kind::Finite;
}
const char* kindName(Kind k) { return k == Kind::NotANumber ? "NaN" : "inf"; }

// The last double at or after `lo` of the kind of `lo`, given `hi` of another kind.
double lastOfKind(const Column& c, double latitudeDeg, double lo, double hi) {
  const Kind kind = kindOf(methodGravity(c.method, c.terms, latitudeDeg, 0.0, lo));
  std::uint64_t a = orderKey(lo), b = orderKey(hi);
  while (b - a > 1) {
    const std::uint64_t mid = a + (b - a) / 2;
    if (kindOf(methodGravity(c.method, c.terms, latitudeDeg, 0.0, fromOrderKey(mid))) == kind) {
      a = mid;
    } else {
      b = mid;
    }
  }
  return fromOrderKey(a);
}

// Heights ±10^(k/100) for every k up to 308.25, 0 and the largest doubles, in increasing order;
// each run of NaN or infinite results, its ends found to the double by bisection.
void printNonFiniteRuns() {
  std::vector<double> heights{-DBL_MAX};
  for (int k = 30825; k >= 0; --k) heights.push_back(-std::pow(10.0, k / 100.0));
  heights.push_back(0.0);
  for (int k = 0; k <= 30825; ++k) heights.push_back(std::pow(10.0, k / 100.0));
  heights.push_back(DBL_MAX);
  std::printf(
      "\n| method | latitude | not finite for heights (m) | distance from the centre at "
      "the ends (m) |\n|---|---|---|---|\n");
  for (const Column& c : kColumns) {
    for (const double latitude : {0.0, 1e-6, 1.0, 45.0, 89.0, 90.0}) {
      const double phi = latitude * ellipsofield::kRadiansPerDegree;
      Kind previous = kindOf(methodGravity(c.method, c.terms, latitude, 0.0, heights[0]));
      double start = heights[0];
      for (std::size_t i = 1; i <= heights.size(); ++i) {
        const Kind kind = i < heights.size()
                              ? kindOf(methodGravity(c.method, c.terms, latitude, 0.0, heights[i]))
                              : Kind::Finite;
        if (kind == previous) continue;
        if (previous == Kind::Finite) {
          start = fromOrderKey(orderKey(lastOfKind(c, latitude, heights[i - 1], heights[i])) + 1);
        } else {
          const double end = i < heights.size()
                                 ? lastOfKind(c, latitude, heights[i - 1], heights[i])
                                 : heights.back();
          std::printf("| %s | %g° | %s from %.17g to %.17g | %.9g, %.9g |\n", c.title, latitude,
                      kindName(previous), start, end,
                      ellipsofield::testing::quadDistanceFromCentre(start, phi, 0.0),
                      ellipsofield::testing::quadDistanceFromCentre(end, phi, 0.0));
          if (kind != Kind::Finite) {
            start = fromOrderKey(orderKey(end) + 1);
          }
        }
        previous = kind;
      }
    }
  }
}

}  // namespace

int main() {
  std::printf(
      "Relative deviation |g - g_ref| / g_ref, the largest over latitudes -90..90 deg in "
      "0.1 deg steps and longitudes 0, 45, 135 deg (latitude where it lies). GeographicLib: "
      "NormalGravity::WGS84(), |gamma| of Gravity(lat, h) with the centrifugal terms, |Gamma| "
      "of V0(X, Y, Z) without. Default settings otherwise.\n\n"
      "Against GeographicLib:\n\n");
  printByHeight(Reference::Peer);
  std::printf("\nAgainst the same formulas in quadruple precision (rounding alone):\n\n");
  printByHeight(Reference::Quad);
  std::printf(
      "\nThe quadruple-precision formulas against GeographicLib (how well the two "
      "references agree):\n\n");
  printByHeight(Reference::QuadAgainstPeer);
  printAtLatitude(0.0);
  printAtLatitude(90.0);
  printNearGeostationary();
  std::printf(
      "\nHow far up the ellipsoidal methods stay within 1e-12 and 2e-12 of GeographicLib: "
      "the largest deviation over latitudes -90..90 deg in 0.1 deg steps, longitudes "
      "-180, -75, 0, 45, 135 deg, heights 0 and 10^(k/20) m from 1 m to 10^8 m, from "
      "the surface up:\n");
  printReach();
  std::printf(
      "\nHeights at which a method's result is not finite (longitude 0; heights "
      "+-10^(k/100) m and 0 searched, each end found to the double):\n");
  printNonFiniteRuns();
  return 0;
}

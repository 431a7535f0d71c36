/*
 * Measures how far the project's gravity functions lie from GeographicLib at the same points.
 * peerGravity and methodGravity take the same degrees and metres, and worstDeviationFromPeerAt
 * compares them over one height's latitudes and longitudes, keeping the point with the largest
 * ratio of deviation to bound. The two searches over several heights call it once per height and
 * keep the worst of its results. closeAgainstExact leaves the peer out and sets two of the
 * project's methods against each other. Both model contexts are built once and shared by const
 * reference.
 */
#include "tests/models/peer_grid.h"

#include <cmath>
#include <initializer_list>
#include <limits>

#include <GeographicLib/NormalGravity.hpp>

#include "models/ellipsoidal_gravity.h"
#include "models/taylor_series.h"
#include "tests/models/model_context.h"
#include "tests/support/cache_gravity.h"

namespace ellipsofield::testing {

namespace {

const double kLongitudesDeg[] = {-180.0, -75.0, 0.0, 45.0, 135.0};
const double kHeightsM[] = {0.0, 1000.0, 10000.0, 20000.0, 100000.0};

// The base constructor runs first and fills the cache, so the flag set here is the one difference
// from the default context.
struct NoCentrifugalContext : ModelContext {
  NoCentrifugalContext() { cache.noCentrifugal = 1; }
};

// Built on the first call and kept until the program ends, because a ModelContext cannot be copied
// and its cache points into it. Callers may hold the reference.
const ModelContext& contextOf(PeerTerms terms) {
  static const ModelContext withCentrifugal;
  static const NoCentrifugalContext withoutCentrifugal;
  if (terms == PeerTerms::WithCentrifugal) {
    return withCentrifugal;
  }
  return withoutCentrifugal;
}

}  // namespace

const char* peerMethodName(PeerMethod method) {
  switch (method) {
    case PeerMethod::TaylorSeries:
      return "Taylor series";
    case PeerMethod::CloseApproximation:
      return "close approximation";
    case PeerMethod::Exact:
      return "exact";
  }
  // Reached for a value outside the enumerators. With no default label, a compiler that checks
  // switches can point out an enumerator added without a name.
  return "?";
}

double peerGravity(PeerTerms terms, double latitudeDeg, double longitudeDeg, double heightM) {
  const GeographicLib::NormalGravity& peer = GeographicLib::NormalGravity::WGS84();
  if (terms == PeerTerms::WithCentrifugal) {
    // The field is symmetric about the axis, so longitude plays no part and two components
    // suffice. The upward one is negative near the Earth; squaring drops the sign.
    double gammaNorth, gammaUp;
    peer.Gravity(latitudeDeg, heightM, gammaNorth, gammaUp);
    return std::sqrt(gammaNorth * gammaNorth + gammaUp * gammaUp);
  }
  // V0 works in geocentric coordinates, so the geodetic position is converted first. The magnitude
  // is the same in either frame, which makes the result comparable with the other branch.
  double x, y, z, gammaX, gammaY, gammaZ;
  peer.Earth().Forward(latitudeDeg, longitudeDeg, heightM, x, y, z);
  peer.V0(x, y, z, gammaX, gammaY, gammaZ);
  return std::sqrt(gammaX * gammaX + gammaY * gammaY + gammaZ * gammaZ);
}

double methodGravity(PeerMethod method, PeerTerms terms, double latitudeDeg, double longitudeDeg,
                     double heightM) {
  const ModelContext& context = contextOf(terms);
  // The peer takes degrees, the per-element functions radians.
  const double phi = latitudeDeg * kRadiansPerDegree;
  const double lambda = longitudeDeg * kRadiansPerDegree;
  switch (method) {
    case PeerMethod::TaylorSeries:
      // Takes the constants alone, which are equal in both contexts. Asked for without the
      // centrifugal terms, the series returns the same value, so a comparison with V0 would show
      // the whole centrifugal part, about 3.5e-3 at the equator.
      return taylorSeriesGravity(heightM, phi, context.constants, 1.0);
    case PeerMethod::CloseApproximation:
      return closeApproximationGravity(heightM, phi, lambda, context.cache, context.e2,
                                       context.constants.gm, 1.0);
    case PeerMethod::Exact:
      return exactGravity(heightM, phi, lambda, context.cache, context.e2, context.constants.gm,
                          1.0);
  }
  return std::numeric_limits<double>::quiet_NaN();
}

PeerDeviation worstDeviationFromPeer(PeerMethod method, double maxHeightM,
                                     double (*bound)(double heightM), PeerTerms terms) {
  // Ratios are not negative for a positive bound, so −1 gives way to the first point visited. It
  // comes back unchanged if maxHeightM is negative and no height is visited.
  PeerDeviation worst{-1.0, 0.0, 0.0, 0.0, 0.0};
  for (const double h : kHeightsM) {
    if (h > maxHeightM) {
      continue;
    }
    // Ranking is by ratio, not by deviation. With the Taylor bound, 1e-9 at height 0 (ratio 500 to
    // 2e-12) outranks 1e-7 at 20 km (ratio 0.4 to 2.5e-7).
    const PeerDeviation atHeight = worstDeviationFromPeerAt(method, h, bound(h), terms);
    if (atHeight.ratioToBound > worst.ratioToBound) {
      worst = atHeight;
    }
  }
  return worst;
}

PeerDeviation worstDeviationFromPeerAt(PeerMethod method, double heightM, double bound,
                                       PeerTerms terms) {
  PeerDeviation worst{-1.0, 0.0, 0.0, 0.0, heightM};
  for (int latitude = -90; latitude <= 90; ++latitude) {
    // With the centrifugal terms the peer's value does not depend on the longitude.
    const double withCentrifugal =
        terms == PeerTerms::WithCentrifugal ? peerGravity(terms, latitude, 0.0, heightM) : 0.0;
    for (const double longitude : kLongitudesDeg) {
      const double expected = terms == PeerTerms::WithCentrifugal
                                  ? withCentrifugal
                                  : peerGravity(terms, latitude, longitude, heightM);
      const double g = methodGravity(method, terms, latitude, longitude, heightM);
      double relative = std::fabs(g - expected) / expected;
      // Comparisons with NaN are false, so without this step a NaN result would be passed over
      // below and the grid would seem to agree.
      if (std::isnan(relative)) {
        relative = std::numeric_limits<double>::infinity();
      }
      const double ratio = relative / bound;
      // Strictly greater, so among equal ratios the first point visited stays: the southernmost
      // latitude, then the first longitude in the list.
      if (ratio > worst.ratioToBound) {
        worst = {ratio, relative, static_cast<double>(latitude), longitude, heightM};
      }
    }
  }
  return worst;
}

std::vector<double> logSpacedHeights(double fromM, double toM, int perDecade) {
  std::vector<double> heights;
  const double first = std::log10(fromM);
  // Rounded, since the logarithms may leave a product just under a whole number. From 1e5 to 1e7
  // at 20 per decade gives 40 steps and 41 heights, each about 1.122 times the one before.
  const int steps = static_cast<int>(std::lround((std::log10(toM) - first) * perDecade));
  for (int i = 0; i <= steps; ++i) {
    // The last height is toM itself, not a power that may miss it by rounding. If the span is no
    // whole number of steps, the last gap takes up the difference.
    heights.push_back(i == steps ? toM
                                 : std::pow(10.0, first + static_cast<double>(i) / perDecade));
  }
  return heights;
}

PeerDeviation worstDeviationFromPeerOver(PeerMethod method, const std::vector<double>& heightsM,
                                         double bound, PeerTerms terms) {
  // One bound serves all heights, so the largest ratio is also the largest deviation. An empty
  // list returns the −1 unchanged.
  PeerDeviation worst{-1.0, 0.0, 0.0, 0.0, 0.0};
  for (const double h : heightsM) {
    const PeerDeviation atHeight = worstDeviationFromPeerAt(method, h, bound, terms);
    if (atHeight.ratioToBound > worst.ratioToBound) {
      worst = atHeight;
    }
  }
  return worst;
}

CloseExactAgreement closeAgainstExact() {
  CloseExactAgreement agreement{0, 0, 0.0};
  for (int kilometres = 0; kilometres <= 100; ++kilometres) {
    const double h = kilometres * 1000.0;
    // Counting half degrees in integers keeps each latitude exact and both poles in. The grid has
    // 101 × 361 × 4 = 145,844 points.
    for (int halfDegrees = -180; halfDegrees <= 180; ++halfDegrees) {
      for (const double longitude : {-180.0, -75.0, 30.0, 135.0}) {
        const double latitude = halfDegrees * 0.5;
        const double close = methodGravity(PeerMethod::CloseApproximation,
                                           PeerTerms::WithCentrifugal, latitude, longitude, h);
        const double exact =
            methodGravity(PeerMethod::Exact, PeerTerms::WithCentrifugal, latitude, longitude, h);
        ++agreement.points;
        if (close == exact) {
          ++agreement.identical;
        }
        agreement.largestRelative =
            std::fmax(agreement.largestRelative, std::fabs(close - exact) / exact);
      }
    }
  }
  return agreement;
}

}  // namespace ellipsofield::testing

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

double gravityOf(PeerMethod method, const ModelContext& context, double h, double phi,
                 double lambda) {
  switch (method) {
    case PeerMethod::TaylorSeries:
      return taylorSeriesGravity(h, phi, context.constants, 1.0);
    case PeerMethod::CloseApproximation:
      return closeApproximationGravity(h, phi, lambda, context.cache, context.e2,
                                       context.constants.gm, 1.0);
    case PeerMethod::Exact:
      return exactGravity(h, phi, lambda, context.cache, context.e2, context.constants.gm, 1.0);
  }
  return std::numeric_limits<double>::quiet_NaN();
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
  return "?";
}

PeerDeviation worstDeviationFromPeer(PeerMethod method, double maxHeightM,
                                     double (*bound)(double heightM)) {
  PeerDeviation worst{-1.0, 0.0, 0.0, 0.0, 0.0};
  for (const double h : kHeightsM) {
    if (h > maxHeightM) {
      continue;
    }
    const PeerDeviation atHeight = worstDeviationFromPeerAt(method, h, bound(h));
    if (atHeight.ratioToBound > worst.ratioToBound) {
      worst = atHeight;
    }
  }
  return worst;
}

PeerDeviation worstDeviationFromPeerAt(PeerMethod method, double heightM, double bound) {
  const GeographicLib::NormalGravity& peer = GeographicLib::NormalGravity::WGS84();
  const ModelContext context;
  PeerDeviation worst{-1.0, 0.0, 0.0, 0.0, heightM};
  for (int latitude = -90; latitude <= 90; ++latitude) {
    double gammaNorth, gammaUp;
    peer.Gravity(latitude, heightM, gammaNorth, gammaUp);
    const double expected = std::sqrt(gammaNorth * gammaNorth + gammaUp * gammaUp);
    for (const double longitude : kLongitudesDeg) {
      const double g =
          gravityOf(method, context, heightM, latitude * kRadiansPerDegree, longitude * kRadiansPerDegree);
      double relative = std::fabs(g - expected) / expected;
      if (std::isnan(relative)) {
        relative = std::numeric_limits<double>::infinity();
      }
      const double ratio = relative / bound;
      if (ratio > worst.ratioToBound) {
        worst = {ratio, relative, static_cast<double>(latitude), longitude, heightM};
      }
    }
  }
  return worst;
}

CloseExactAgreement closeAgainstExact() {
  const ModelContext context;
  CloseExactAgreement agreement{0, 0, 0.0};
  for (int kilometres = 0; kilometres <= 100; ++kilometres) {
    const double h = kilometres * 1000.0;
    for (int halfDegrees = -180; halfDegrees <= 180; ++halfDegrees) {
      const double phi = halfDegrees * 0.5 * kRadiansPerDegree;
      for (const double longitude : {-180.0, -75.0, 30.0, 135.0}) {
        const double lambda = longitude * kRadiansPerDegree;
        const double close = gravityOf(PeerMethod::CloseApproximation, context, h, phi, lambda);
        const double exact = gravityOf(PeerMethod::Exact, context, h, phi, lambda);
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

// The three gravity methods compared with an independent normal-gravity implementation
// (GeographicLib's NormalGravity for WGS 84) over a grid of latitudes, longitudes and heights.
#pragma once

#include <vector>

namespace ellipsofield::testing {

enum class PeerMethod { TaylorSeries, CloseApproximation, Exact };

const char* peerMethodName(PeerMethod method);

// The settings the peer has a model for: the default ones (GM with the atmosphere, the fixed
// rotation rate, metric units), with the centrifugal terms or without them. The Taylor series
// has no switch for them and always includes them.
enum class PeerTerms { WithCentrifugal, WithoutCentrifugal };

// The peer's magnitude of normal gravity (m/s²) at a point: |γ| of Gravity(φ, h) with the
// centrifugal terms; without them |Γ|, the gravitation alone, of V0 at the point's geocentric
// X, Y, Z.
double peerGravity(PeerTerms terms, double latitudeDeg, double longitudeDeg, double heightM);

// The method's per-element function at the same point, with the same settings (m/s²).
double methodGravity(PeerMethod method, PeerTerms terms, double latitudeDeg, double longitudeDeg,
                     double heightM);

// The grid point where the deviation |g − gPeer| / gPeer is largest relative to the bound
// allowed there. A NaN result counts as an infinite deviation.
struct PeerDeviation {
  double ratioToBound;  // deviation / bound(h)
  double relative;      // the deviation itself
  double latitudeDeg;
  double longitudeDeg;
  double heightM;
};

// Latitudes −90° to 90° in 1° steps, longitudes −180°, −75°, 0°, 45° and 135°, heights 0, 1,
// 10, 20 and 100 km, of which only those up to `maxHeightM` are visited. `bound(h)` is the
// relative deviation allowed at height h (m); with a bound of 1 the result is the largest
// deviation itself.
PeerDeviation worstDeviationFromPeer(PeerMethod method, double maxHeightM,
                                     double (*bound)(double heightM),
                                     PeerTerms terms = PeerTerms::WithCentrifugal);

// The same over the grid's latitudes and longitudes at one height, any height, against `bound`.
PeerDeviation worstDeviationFromPeerAt(PeerMethod method, double heightM, double bound,
                                       PeerTerms terms = PeerTerms::WithCentrifugal);

// Heights from `fromM` to `toM`, `perDecade` to a factor of ten, evenly on a log scale, both
// ends included: the heights above the grid's at which the reach of the ellipsoidal methods
// is measured.
std::vector<double> logSpacedHeights(double fromM, double toM, int perDecade);

// The same as worstDeviationFromPeer over the grid's latitudes and longitudes at each of
// `heightsM`, against one bound.
PeerDeviation worstDeviationFromPeerOver(PeerMethod method, const std::vector<double>& heightsM,
                                         double bound, PeerTerms terms);

// How the close approximation and the exact method differ over latitudes −90° to 90° in 0.5°
// steps, longitudes −180°, −75°, 30° and 135°, and heights 0 to 100 km in 1 km steps.
struct CloseExactAgreement {
  long points;
  long identical;          // points where both give the same bits
  double largestRelative;  // |close − exact| / exact
};
CloseExactAgreement closeAgainstExact();

}  // namespace ellipsofield::testing

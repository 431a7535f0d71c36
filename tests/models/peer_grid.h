// The three gravity methods compared with an independent normal-gravity implementation
// (GeographicLib's NormalGravity for WGS 84) over a grid of latitudes, longitudes and heights.
#pragma once

namespace ellipsofield::testing {

enum class PeerMethod { TaylorSeries, CloseApproximation, Exact };

const char* peerMethodName(PeerMethod method);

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
                                     double (*bound)(double heightM));

// The same over the grid's latitudes and longitudes at one height, any height, against `bound`.
PeerDeviation worstDeviationFromPeerAt(PeerMethod method, double heightM, double bound);

// How the close approximation and the exact method differ over latitudes −90° to 90° in 0.5°
// steps, longitudes −180°, −75°, 30° and 135°, and heights 0 to 100 km in 1 km steps.
struct CloseExactAgreement {
  long points;
  long identical;          // points where both give the same bits
  double largestRelative;  // |close − exact| / exact
};
CloseExactAgreement closeAgainstExact();

}  // namespace ellipsofield::testing

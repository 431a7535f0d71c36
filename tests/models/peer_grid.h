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

}  // namespace ellipsofield::testing

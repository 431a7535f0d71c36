// The library's results for several level ellipsoids against GeographicLib's NormalGravity for
// the same ellipsoids: the magnitude of each method and the exact method's vector in the local
// and the Earth-centred frame, over a grid of latitudes, longitudes and heights.
#pragma once

#include <string>
#include <vector>

namespace ellipsofield::testing {

// One line of the cross-check: the largest difference over the grid of one component, in one
// frame, for one ellipsoid and method, and where it lies. Components are compared against the
// peer's magnitude of gravity at the point, |c − c_peer| / |γ_peer|; a magnitude relatively,
// |g − g_peer| / g_peer. A NaN counts as an infinite difference.
struct CrossCheckLine {
  std::string component;  // "north", "down", "X", "Y", "Z" or "magnitude"
  std::string frame;      // "local", "Earth-centred" or "—" for a magnitude
  std::string ellipsoid;  // "WGS 84", "GRS 80", "Mars", "near sphere (f = 1e-6)"
  std::string method;     // "exact", "exact, no centrifugal terms", "close", "Taylor series"
  double maxHeightM;
  double largest;       // the largest difference
  double ratioToBound;  // the largest of difference / bound(h) over the grid
  double latitudeDeg;   // where difference / bound(h) is largest
  double longitudeDeg;
  double heightM;
};

// Every line, in the order of the report: the vector to 1000 km, the close approximation and
// the exact method's magnitude to 100 km, the Taylor series' to 20 km, for each ellipsoid.
std::vector<CrossCheckLine> crossCheckLines();

}  // namespace ellipsofield::testing

// Prints how far each gravity method lies from an independent implementation over the grid.
#include <cstdio>
#include <initializer_list>
#include <string>

#include "tests/models/peer_grid.h"

namespace {

using ellipsofield::testing::PeerDeviation;
using ellipsofield::testing::PeerMethod;
using ellipsofield::testing::PeerTerms;

// Dividing by 1 leaves the deviation as it is, so the search ranks points by the deviation itself,
// across heights too.
double noBound(double) { return 1.0; }

void report(PeerMethod method, double maxHeightM, PeerTerms terms = PeerTerms::WithCentrifugal) {
  const PeerDeviation worst =
      ellipsofield::testing::worstDeviationFromPeer(method, maxHeightM, &noBound, terms);
  // The string on the left makes + join text; two plain char pointers cannot be added. Labels
  // longer than 20 characters are not cut by %-20s, so the lines without centrifugal terms run
  // wider than the column.
  const std::string label =
      std::string(ellipsofield::testing::peerMethodName(method)) +
      (terms == PeerTerms::WithCentrifugal ? "" : ", no centrifugal (against V0)");
  std::printf("%-20s h <= %6.0f m: max relative deviation %.3e at latitude %g deg, "
              "longitude %g deg, height %g m\n",
              label.c_str(), maxHeightM, worst.relative, worst.latitudeDeg, worst.longitudeDeg,
              worst.heightM);
}

}  // namespace

// Returns 0 whatever the deviations are: the program informs and enforces no bound.
int main() {
  std::printf("Deviation from GeographicLib NormalGravity::WGS84(), |g - g_peer| / g_peer, over "
              "latitudes -90..90 deg (1 deg), longitudes -180, -75, 0, 45, 135 deg, heights 0, "
              "1, 10, 20, 100 km\n");
  report(PeerMethod::CloseApproximation, 100000.0);
  report(PeerMethod::Exact, 100000.0);
  report(PeerMethod::CloseApproximation, 100000.0, PeerTerms::WithoutCentrifugal);
  report(PeerMethod::Exact, 100000.0, PeerTerms::WithoutCentrifugal);
  report(PeerMethod::TaylorSeries, 20000.0);
  report(PeerMethod::TaylorSeries, 100000.0);  // for information: the series is meant for 20 km

  std::printf("Taylor series by height (max over the same latitudes and longitudes):\n");
  // 40 km is not among the grid's heights, so this calls the single-height search, which takes any
  // height. The h³ term the series drops, about 4 (h/a)³, grows eightfold when the height doubles:
  // 1.2e-7 at 20 km, 9.9e-7 at 40 km.
  for (const double h : {0.0, 1000.0, 10000.0, 20000.0, 40000.0, 100000.0}) {
    const PeerDeviation worst =
        ellipsofield::testing::worstDeviationFromPeerAt(PeerMethod::TaylorSeries, h, 1.0);
    std::printf("  h = %6.0f m: %.2e at latitude %g deg\n", h, worst.relative,
                worst.latitudeDeg);
  }

  const ellipsofield::testing::CloseExactAgreement agreement =
      ellipsofield::testing::closeAgainstExact();
  // The grid is fixed and not empty, so the division by the number of points is defined. The
  // percentage is rounded to a whole number, so 100 % can appear while a few points differ; the
  // count before it is exact.
  std::printf("Close approximation against exact, |close - exact| / exact, over latitudes "
              "-90..90 deg (0.5 deg), longitudes -180, -75, 30, 135 deg, heights 0..100 km "
              "(1 km): %ld points, max %.2e, same bits at %ld (%.0f %%)\n",
              agreement.points, agreement.largestRelative, agreement.identical,
              100.0 * static_cast<double>(agreement.identical) /
                  static_cast<double>(agreement.points));
  return 0;
}

// Each ellipsoid, method, frame and component within its bound of GeographicLib over the grid
// (tests/library/ellipsoid_peers.h): 2e-12 for the exact method's components and the
// ellipsoidal methods' magnitudes, the Taylor series' stated 2e-12 + 8e-5 h/a to 20 km.
#include <gtest/gtest.h>

#include "tests/library/ellipsoid_peers.h"

namespace {

TEST(EllipsoidPeerTest, EveryLineWithinItsBoundOfGeographicLib) {
  for (const auto& line : ellipsofield::testing::crossCheckLines()) {
    SCOPED_TRACE(line.component + ", " + line.frame + ", " + line.ellipsoid + ", " + line.method);
    EXPECT_LE(line.ratioToBound, 1.0)
        << "largest difference " << line.largest << "; at " << line.latitudeDeg << " deg, "
        << line.longitudeDeg << " deg, " << line.heightM << " m";
  }
}

}  // namespace

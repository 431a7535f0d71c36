#include <gtest/gtest.h>

#include <vector>

#include "tests/models/peer_grid.h"

namespace ellipsofield {
namespace {

using testing::PeerDeviation;
using testing::PeerMethod;
using testing::PeerTerms;
using testing::worstDeviationFromPeer;

constexpr double kSemiMajorAxis = 6378137.0;  // m

// Both sides evaluate the same closed formulas, in different orders and with their own
// constants (the peer derives b, e² and E from a and 1/f; ours are the stored decimals):
// about 1e-13 to 9e-13 apart, hence 2e-12.
constexpr double kClosedFormulaBound = 2e-12;
double closedFormulaBound(double) { return kClosedFormulaBound; }

// The series is exact on the ellipsoid, where it is Somigliana's formula (2e-12, as above).
// Above it, its coefficient of h, (2/a)(1 + f + m − 2f sin²φ), holds only to first order in the
// flattening, so it drops terms of a few f² per unit of 2h/a. The h³ term it also drops (about
// 4 (h/a)³, 1.2e-7 at 20 km) partly cancels that part, so 8e-5 h/a covers both up to 20 km
// (2.5e-7 there) with room above what ellipsofield-peer-grid prints for each height.
double taylorTruncationBound(double heightM) {
  return 2e-12 + 8e-5 * (heightM / kSemiMajorAxis);
}

struct Case {
  const char* label;
  PeerMethod method;
  PeerTerms terms;
  double maxHeightM;
  double (*bound)(double);
};

const Case kCases[] = {
    {"close approximation", PeerMethod::CloseApproximation, PeerTerms::WithCentrifugal, 100000.0,
     &closedFormulaBound},
    {"exact", PeerMethod::Exact, PeerTerms::WithCentrifugal, 100000.0, &closedFormulaBound},
    {"close approximation without the centrifugal terms", PeerMethod::CloseApproximation,
     PeerTerms::WithoutCentrifugal, 100000.0, &closedFormulaBound},
    {"exact without the centrifugal terms", PeerMethod::Exact, PeerTerms::WithoutCentrifugal,
     100000.0, &closedFormulaBound},
    {"Taylor series up to 20 km", PeerMethod::TaylorSeries, PeerTerms::WithCentrifugal, 20000.0,
     &taylorTruncationBound},
};

TEST(PeerCrossCheckTest, MethodsAgreeWithAnIndependentImplementation) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const PeerDeviation worst = worstDeviationFromPeer(c.method, c.maxHeightM, c.bound, c.terms);
    EXPECT_LE(worst.ratioToBound, 1.0)
        << "relative deviation " << worst.relative << " at " << worst.latitudeDeg << " deg, "
        << worst.longitudeDeg << " deg, " << worst.heightM << " m";
  }
}

// The README's claim for the ellipsoidal methods: within 2e-12 of the peer from the surface to
// 10,000 km. Above 100 km the rounding of q and q′, whose parts cancel more the farther out the
// point is, grows with the square of u/E; it passes 2e-12 near 20,000 km.
TEST(PeerCrossCheckTest, EllipsoidalMethodsHoldTheirBoundTo10000Km) {
  struct ReachCase {
    const char* label;
    PeerMethod method;
    PeerTerms terms;
  };
  const ReachCase cases[] = {
      {"close approximation", PeerMethod::CloseApproximation, PeerTerms::WithCentrifugal},
      {"exact", PeerMethod::Exact, PeerTerms::WithCentrifugal},
      {"close approximation without the centrifugal terms", PeerMethod::CloseApproximation,
       PeerTerms::WithoutCentrifugal},
      {"exact without the centrifugal terms", PeerMethod::Exact, PeerTerms::WithoutCentrifugal},
  };
  const std::vector<double> heights = testing::logSpacedHeights(1e5, 1e7, 20);
  for (const ReachCase& c : cases) {
    SCOPED_TRACE(c.label);
    const PeerDeviation worst =
        testing::worstDeviationFromPeerOver(c.method, heights, kClosedFormulaBound, c.terms);
    EXPECT_LE(worst.ratioToBound, 1.0)
        << "relative deviation " << worst.relative << " at " << worst.latitudeDeg << " deg, "
        << worst.longitudeDeg << " deg, " << worst.heightM << " m";
  }
}

}  // namespace
}  // namespace ellipsofield

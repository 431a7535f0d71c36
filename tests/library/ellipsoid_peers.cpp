#include "tests/library/ellipsoid_peers.h"

#include <cmath>
#include <functional>
#include <limits>

#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/NormalGravity.hpp>

#include "ellipsofield/ellipsofield.h"

namespace ellipsofield::testing {
namespace {

using GeographicLib::NormalGravity;

const double kLongitudesDeg[] = {-180.0, -75.0, 0.0, 45.0, 135.0};
// The vector is checked to 1000 km, the magnitudes to 100 km, the Taylor series to 20 km.
const double kHeightsM[] = {0.0, 1000.0, 10000.0, 20000.0, 100000.0, 300000.0, 1000000.0};

struct PeerPair {
  const char* name;
  Ellipsoid ours;
  NormalGravity peer;
};

std::vector<PeerPair> peerPairs() {
  // Mars (the ellipsoid of the IAU's Mars cartographic frame with its GM and rotation rate).
  const double marsA = 3396190.0;
  const double marsF = 1.0 / 169.8944;
  const double marsGm = 4.282837e13;
  const double marsOmega = 7.088218e-5;
  // An ellipsoid so near a sphere that the closed forms of q and q′ would lose most digits.
  const double earthA = 6378137.0;
  const double earthGm = 3.986004418e14;
  const double earthOmega = 7.292115e-5;
  const double nearSphereF = 1e-6;
  return {
      {"WGS 84", Ellipsoid::WGS84(), NormalGravity::WGS84()},
      {"GRS 80", Ellipsoid::GRS80(), NormalGravity::GRS80()},
      {"Mars", Ellipsoid::fromFlattening(marsA, marsF, marsGm, marsOmega),
       NormalGravity(marsA, marsGm, marsOmega, marsF, true)},
      {"near sphere (f = 1e-6)",
       Ellipsoid::fromFlattening(earthA, nearSphereF, earthGm, earthOmega),
       NormalGravity(earthA, earthGm, earthOmega, nearSphereF, true)},
  };
}

// What one grid point gives: ours and the peer's, and the peer's magnitude to scale by.
struct Sample {
  double ours;
  double peer;
  double scale;
};

using Sampler = std::function<Sample(double latitudeDeg, double longitudeDeg, double heightM)>;

CrossCheckLine worstOverGrid(CrossCheckLine line, const Sampler& sample,
                             double (*bound)(double heightM, const Ellipsoid& ellipsoid),
                             const Ellipsoid& ellipsoid) {
  line.largest = 0.0;
  line.ratioToBound = -1.0;
  for (const double h : kHeightsM) {
    if (h > line.maxHeightM) continue;
    for (int latitude = -90; latitude <= 90; ++latitude) {
      for (const double longitude : kLongitudesDeg) {
        const Sample s = sample(latitude, longitude, h);
        double difference = std::fabs(s.ours - s.peer) / s.scale;
        if (std::isnan(difference)) difference = std::numeric_limits<double>::infinity();
        const double ratio = difference / bound(h, ellipsoid);
        if (difference > line.largest) line.largest = difference;
        if (ratio > line.ratioToBound) {
          line.ratioToBound = ratio;
          line.latitudeDeg = latitude;
          line.longitudeDeg = longitude;
          line.heightM = h;
        }
      }
    }
  }
  return line;
}

// Both sides evaluate the same closed formulas in their own orders: 2e-12.
double closedFormulaBound(double, const Ellipsoid&) { return 2e-12; }

// The Taylor series is Somigliana's formula on the ellipsoid (2e-12, as above). Above it, it
// keeps its coefficient of h to first order in f and m, that of h² to order zero and has no h³
// term, so with x = h/a it leaves out terms of the size of (f² + m²) x, (f + m) x² and x³: those
// with the factors 4, 2 and 5, which cover what ellipsofield-ellipsoid-peers prints for WGS 84,
// Mars and a near sphere with room (the largest of them about 0.75 of it at 1 km).
double taylorBound(double heightM, const Ellipsoid& e) {
  const double a = e.semiMajorAxis();
  const double f = e.flattening();
  const double m = e.rotationRate() * e.rotationRate() * a * a * (a * (1.0 - f)) / e.gm();
  const double x = heightM / a;
  return 2e-12 + 4.0 * (f * f + m * m) * x + 2.0 * (f + m) * x * x + 5.0 * x * x * x;
}

// The peer's local components and its Earth-centred ones, with and without the centrifugal
// acceleration (U: gravity, V0: the gravitation alone).
struct PeerVector {
  double north;
  double up;
  double gravity[3];
  double gravitation[3];
};

PeerVector peerVector(const NormalGravity& peer, double latitude, double longitude, double h) {
  PeerVector v{};
  peer.Gravity(latitude, h, v.north, v.up);
  double x, y, z;
  peer.Earth().Forward(latitude, longitude, h, x, y, z);
  peer.U(x, y, z, v.gravity[0], v.gravity[1], v.gravity[2]);
  peer.V0(x, y, z, v.gravitation[0], v.gravitation[1], v.gravitation[2]);
  return v;
}

double magnitudeOf(const double (&v)[3]) {
  return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

void addVectorLines(const PeerPair& pair, std::vector<CrossCheckLine>& lines) {
  Settings settings;
  settings.ellipsoid = pair.ours;
  const ellipsofield::NormalGravity gravity(settings);
  settings.centrifugal = false;
  const ellipsofield::NormalGravity gravitation(settings);
  const auto line = [&](const char* component, const char* frame, const char* method) {
    return CrossCheckLine{component, frame, pair.name, method, 1000000.0, 0, 0, 0, 0, 0};
  };
  const auto local = [&](bool north) {
    return [&, north](double lat, double lon, double h) {
      const PeerVector p = peerVector(pair.peer, lat, lon, h);
      const NorthEastDown v = gravity.northEastDown(h, lat, lon);
      return Sample{north ? v.north : v.down, north ? p.north : -p.up, std::hypot(p.north, p.up)};
    };
  };
  lines.push_back(
      worstOverGrid(line("north", "local", "exact"), local(true), closedFormulaBound, pair.ours));
  lines.push_back(
      worstOverGrid(line("down", "local", "exact"), local(false), closedFormulaBound, pair.ours));
  const char* const kAxes[] = {"X", "Y", "Z"};
  for (const bool centrifugal : {true, false}) {
    for (int axis = 0; axis < 3; ++axis) {
      const auto sample = [&, axis, centrifugal](double lat, double lon, double h) {
        const PeerVector p = peerVector(pair.peer, lat, lon, h);
        const EarthCentred v = (centrifugal ? gravity : gravitation).earthCentred(h, lat, lon);
        const double ours[3] = {v.x, v.y, v.z};
        const double(&peer)[3] = centrifugal ? p.gravity : p.gravitation;
        return Sample{ours[axis], peer[axis], magnitudeOf(peer)};
      };
      lines.push_back(worstOverGrid(
          line(kAxes[axis], "Earth-centred", centrifugal ? "exact" : "exact, no centrifugal terms"),
          sample, closedFormulaBound, pair.ours));
    }
  }
}

void addMagnitudeLines(const PeerPair& pair, std::vector<CrossCheckLine>& lines) {
  const struct {
    Method method;
    const char* name;
    double maxHeightM;
    double (*bound)(double, const Ellipsoid&);
  } kMethods[] = {
      {Method::CloseApproximation, "close", 100000.0, closedFormulaBound},
      {Method::Exact, "exact", 100000.0, closedFormulaBound},
      {Method::TaylorSeries, "Taylor series", 20000.0, taylorBound},
  };
  for (const auto& m : kMethods) {
    Settings settings;
    settings.ellipsoid = pair.ours;
    settings.method = m.method;
    const ellipsofield::NormalGravity gravity(settings);
    const auto sample = [&](double lat, double lon, double h) {
      double north, up;
      pair.peer.Gravity(lat, h, north, up);  // returns the potential
      const double peer = std::hypot(north, up);
      return Sample{gravity(h, lat, lon), peer, peer};
    };
    lines.push_back(worstOverGrid(
        CrossCheckLine{"magnitude", "—", pair.name, m.name, m.maxHeightM, 0, 0, 0, 0, 0}, sample,
        m.bound, pair.ours));
  }
}

}  // namespace

std::vector<CrossCheckLine> crossCheckLines() {
  std::vector<CrossCheckLine> lines;
  const std::vector<PeerPair> pairs = peerPairs();
  for (const PeerPair& pair : pairs) addVectorLines(pair, lines);
  for (const PeerPair& pair : pairs) addMagnitudeLines(pair, lines);
  return lines;
}

}  // namespace ellipsofield::testing

// ellipsofield-ellipsoid-peers: the cross-check of the library against GeographicLib for each
// ellipsoid, method, frame and component, as a Markdown table.
#include <cstdio>

#include "tests/library/ellipsoid_peers.h"

int main() {
  std::printf(
      "| component | frame | ellipsoid | method | heights | largest difference | where |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  for (const auto& line : ellipsofield::testing::crossCheckLines()) {
    std::printf("| %s | %s | %s | %s | 0 to %.0f km | %.3e | %.0f°, %.0f°, %.0f km |\n",
                line.component.c_str(), line.frame.c_str(), line.ellipsoid.c_str(),
                line.method.c_str(), line.maxHeightM / 1000.0, line.largest, line.latitudeDeg,
                line.longitudeDeg, line.heightM / 1000.0);
  }
  return 0;
}

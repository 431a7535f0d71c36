// The C++ library's values for the Python tests: reads "h lat lon" lines and writes each
// point's normal gravity as a hexadecimal float, from one array call.
// Arguments: method (1 taylor, 2 close, 3 exact), units (1, 2), atmosphere (0, 1),
// centrifugal (0, 1), and for a precessing frame month, day and year.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ellipsofield/normal_gravity.h"

int main(int argc, char** argv) {
  if (argc != 5 && argc != 8) {
    std::fprintf(stderr, "usage: %s method units atmosphere centrifugal [month day year]\n",
                 argv[0]);
    return 2;
  }
  ellipsofield::Settings settings;
  settings.method = static_cast<ellipsofield::Method>(std::atoi(argv[1]));
  settings.units = static_cast<ellipsofield::Units>(std::atoi(argv[2]));
  settings.atmosphere = std::atoi(argv[3]) != 0;
  settings.centrifugal = std::atoi(argv[4]) != 0;
  if (argc == 8) {
    settings.precessingDate = ellipsofield::Date{std::atoi(argv[5]), std::strtod(argv[6], nullptr),
                                                 std::strtod(argv[7], nullptr)};
  }
  std::vector<double> h, lat, lon;
  double a, b, c;
  while (std::scanf("%lf %lf %lf", &a, &b, &c) == 3) {
    h.push_back(a);
    lat.push_back(b);
    lon.push_back(c);
  }
  std::vector<double> gravity(h.size());
  const ellipsofield::NormalGravity normalGravity(settings);
  normalGravity(h, lat, lon, gravity);
  for (double g : gravity) std::printf("%a\n", g);
  return 0;
}

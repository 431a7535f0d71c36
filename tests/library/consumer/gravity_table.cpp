// Reads "h,lat,lon" lines (metres, degrees) and writes the exact method's normal gravity for
// each, one array call over all of them, with %.17g.
#include <cstdio>
#include <vector>

#include <ellipsofield/ellipsofield.h>

int main() {
  std::vector<double> h, lat, lon;
  double a, b, c;
  while (std::scanf("%lf,%lf,%lf", &a, &b, &c) == 3) {
    h.push_back(a);
    lat.push_back(b);
    lon.push_back(c);
  }
  ellipsofield::Settings settings;
  settings.method = ellipsofield::Method::Exact;
  const ellipsofield::NormalGravity gravity(settings);
  std::vector<double> g(h.size());
  gravity(h, lat, lon, g);
  for (double value : g) std::printf("%.17g\n", value);
  return 0;
}

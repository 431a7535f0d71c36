// Reads "h,lat,lon" lines (metres, degrees) and writes the exact method's normal gravity for
// each, one array call over all of them, as the shortest text that reads back to the same double.
#include <charconv>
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
  for (double value : g) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    std::printf("%.*s\n", static_cast<int>(end - text), text);
  }
  return 0;
}

#include "bench/summary_reporter.h"

#include <algorithm>
#include <cstdio>

#include "bench/bench_inputs.h"

namespace ellipsofield::bench {
namespace {

const char* const kMethods[] = {"taylor", "close", "exact"};

// A figure, or "-" for one that was not measured; `text` holds at least 32 characters.
const char* formatted(char* text, const char* format, double value, bool measured) {
  if (!measured) return "-";
  std::snprintf(text, 32, format, value);
  return text;
}

}  // namespace

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    // Each repetition, or the median of them where only the aggregates are reported.
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    if (run.run_type != Run::RT_Iteration && !median) continue;
    const auto rate = run.counters.find("items_per_second");
    if (rate == run.counters.end() || !(rate->second.value > 0.0)) continue;
    std::string name = run.run_name.function_name;
    if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
    (median ? medians_ : samples_)[name].push_back(1e9 / rate->second.value);
  }
}

double SummaryReporter::nanosecondsPerElement(const std::string& name) const {
  if (const auto median = medians_.find(name); median != medians_.end()) {
    return median->second.front();
  }
  const auto found = samples_.find(name);
  if (found == samples_.end() || found->second.empty()) return -1.0;
  std::vector<double> sorted = found->second;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t middle = sorted.size() / 2;
  return sorted.size() % 2 == 1 ? sorted[middle] : 0.5 * (sorted[middle - 1] + sorted[middle]);
}

void SummaryReporter::printSummary(std::ostream& out) const {
  char line[256];
  char a[32], b[32], c[32], d[32], e[32], f[32], g[32];
  const double peer = nanosecondsPerElement("BM_Peer/geographiclib");
  std::snprintf(line, sizeof line, "\nGeographicLib (BM_Peer/geographiclib): %s ns per point\n",
                formatted(a, "%.1f", peer, peer > 0));
  out << line;
  out << "\nOutputs callback, ns per element (CPU time; median where repeated).\n"
         "floor = the method's unavoidable library calls with sin/cos of one angle fused into\n"
         "one sincos call (BM_Floor); separate = every sin and cos its own call\n"
         "(BM_FloorSeparate). peer = GeographicLib's ns per point / the callback's.\n\n";
  std::snprintf(line, sizeof line, "%-16s %8s %10s %10s %8s %10s %8s %8s\n", "method", "width",
                "outputs", "floor", "ratio", "separate", "ratio", "peer");
  out << line;

  const auto row = [&](const std::string& label, const std::string& method, int width,
                       const std::string& benchmark) {
    const std::string suffix = "/" + method + "/" + std::to_string(width);
    const double outputs = nanosecondsPerElement(benchmark + suffix);
    const double fused = nanosecondsPerElement("BM_Floor" + suffix);
    const double separate = nanosecondsPerElement("BM_FloorSeparate" + suffix);
    const bool measured = outputs > 0;
    std::snprintf(line, sizeof line, "%-16s %8d %10s %10s %8s %10s %8s %8s\n", label.c_str(),
                  width, formatted(a, "%.2f", outputs, measured),
                  formatted(b, "%.2f", fused, fused > 0),
                  formatted(c, "%.3f", outputs / fused, measured && fused > 0),
                  formatted(d, "%.2f", separate, separate > 0),
                  formatted(e, "%.3f", outputs / separate, measured && separate > 0),
                  formatted(f, "%.2fx", peer / outputs, measured && peer > 0));
    out << line;
  };
  for (const char* method : kMethods) {
    for (int width : {1, kNarrowWidth, kWideWidth}) row(method, method, width, "BM_Outputs");
    row(std::string(method) + " Warning", method, kNarrowWidth, "BM_OutputsWarning");
  }

  out << "\nWidth-1 engine call (flag 104 through mexFunction) against one element of the\n"
         "straightforward loop (BM_Straightforward/<method>/1024), ns.\n\n";
  std::snprintf(line, sizeof line, "%-16s %12s %12s %12s %8s\n", "method", "engine call",
                "element", "difference", "ratio");
  out << line;
  for (const char* method : kMethods) {
    const double call = nanosecondsPerElement(std::string("BM_EngineCall/") + method);
    const double element = nanosecondsPerElement(std::string("BM_Straightforward/") + method +
                                                 "/" + std::to_string(kNarrowWidth));
    const bool both = call > 0 && element > 0;
    std::snprintf(line, sizeof line, "%-16s %12s %12s %12s %8s\n", method,
                  formatted(a, "%.2f", call, call > 0),
                  formatted(b, "%.2f", element, element > 0),
                  formatted(c, "%+.2f", call - element, both),
                  formatted(g, "%.3f", call / element, both));
    out << line;
  }
}

}  // namespace ellipsofield::bench

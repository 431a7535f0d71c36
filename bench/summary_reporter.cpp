/*
 * Turns the item rates of finished benchmark runs into nanoseconds per element and prints them as
 * two comparison tables. ReportRuns passes each batch on to the console and files its figures
 * under the benchmark's name and arguments, with single repetitions and median aggregates kept
 * apart. printSummary later builds the same names as text and looks them up through
 * nanosecondsPerElement, so it has to come after the runs. The names are the only link to the
 * benchmarks: one that is renamed shows as a dash, not as an error.
 */
#include "bench/summary_reporter.h"

#include <algorithm>
#include <cstdio>

#include "bench/bench_inputs.h"

namespace ellipsofield::bench {
namespace {

// Used both as row labels and as the middle part of the looked-up names, so the spelling must
// match the registered benchmarks.
const char* const kMethods[] = {"taylor", "close", "exact"};

// A figure, or "-" for one that was not measured; `text` holds at least 32 characters.
const char* formatted(char* text, const char* format, double value, bool measured) {
  // Returns a literal and leaves the buffer alone, so callers must print the returned pointer, not
  // the buffer. The value is ignored here, which lets callers pass a meaningless quotient.
  if (!measured) return "-";
  std::snprintf(text, 32, format, value);
  return text;
}

}  // namespace

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
  // The base class prints the usual console lines; without this call only the summary would
  // appear.
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    // Each repetition, or the median of them where only the aggregates are reported.
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    // Drops the other aggregates, such as mean and standard deviation, which would otherwise be
    // mixed in with the repetitions.
    if (run.run_type != Run::RT_Iteration && !median) continue;
    const auto rate = run.counters.find("items_per_second");
    // The negated comparison rejects a NaN rate as well as zero, so the division below gives a
    // positive figure.
    if (rate == run.counters.end() || !(rate->second.value > 0.0)) continue;
    // The name without any aggregate suffix, so a median and its repetitions share one key. The
    // arguments follow after a slash, as in "BM_Outputs/close/1024".
    std::string name = run.run_name.function_name;
    if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
    (median ? medians_ : samples_)[name].push_back(1e9 / rate->second.value);
  }
}

double SummaryReporter::nanosecondsPerElement(const std::string& name) const {
  // A reported median wins over one worked out here. An entry exists only once a value has been
  // pushed, so front() has an element to return.
  if (const auto median = medians_.find(name); median != medians_.end()) {
    return median->second.front();
  }
  const auto found = samples_.find(name);
  if (found == samples_.end() || found->second.empty()) return -1.0;
  // Sorts a copy, since the method is const and the samples stay in the order they were reported.
  std::vector<double> sorted = found->second;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t middle = sorted.size() / 2;
  // An even count averages the two middle values: 10, 12, 14 and 20 give 13.
  return sorted.size() % 2 == 1 ? sorted[middle] : 0.5 * (sorted[middle - 1] + sorted[middle]);
}

void SummaryReporter::printSummary(std::ostream& out) const {
  char line[256];
  // One buffer for each figure in a row: all arguments are formatted before snprintf reads them,
  // so a shared buffer would show the last figure in every column.
  char a[32], b[32], c[32], d[32], e[32], f[32];
  const double peer = nanosecondsPerElement("BM_Peer/geographiclib");
  std::snprintf(line, sizeof line, "\nGeographicLib (BM_Peer/geographiclib): %s ns per point\n",
                formatted(a, "%.1f", peer, peer > 0));
  out << line;
  out << "\nOutputs callback, ns per element (CPU time; median where repeated).\n"
         "floor = the method's unavoidable library calls, every sin and cos its own call\n"
         "(BM_Floor); fused = the same with sin/cos of one angle fused into one sincos call\n"
         "(BM_FloorFused). peer = GeographicLib's ns per point / the callback's.\n\n";
  std::snprintf(line, sizeof line, "%-16s %8s %10s %10s %8s %10s %8s %8s\n", "method", "width",
                "outputs", "floor", "ratio", "fused", "ratio", "peer");
  out << line;

  const auto row = [&](const std::string& label, const std::string& method, int width,
                       const std::string& benchmark) {
    const std::string suffix = "/" + method + "/" + std::to_string(width);
    const double outputs = nanosecondsPerElement(benchmark + suffix);
    const double floor = nanosecondsPerElement("BM_Floor" + suffix);
    const double fused = nanosecondsPerElement("BM_FloorFused" + suffix);
    // An absent benchmark gives -1, so a positive figure means it was measured. A ratio is shown
    // only when both of its figures are.
    const bool measured = outputs > 0;
    std::snprintf(line, sizeof line, "%-16s %8d %10s %10s %8s %10s %8s %8s\n", label.c_str(),
                  width, formatted(a, "%.2f", outputs, measured),
                  formatted(b, "%.2f", floor, floor > 0),
                  formatted(c, "%.3f", outputs / floor, measured && floor > 0),
                  formatted(d, "%.2f", fused, fused > 0),
                  formatted(e, "%.3f", outputs / fused, measured && fused > 0),
                  formatted(f, "%.2fx", peer / outputs, measured && peer > 0));
    out << line;
  };
  for (const char* method : kMethods) {
    for (int width : {1, kNarrowWidth, kWideWidth}) row(method, method, width, "BM_Outputs");
    // Compared with the same floor as the plain row of this width, as the suffix is the same.
    row(std::string(method) + " Warning", method, kNarrowWidth, "BM_OutputsWarning");
  }

  out << "\nWidth-1 engine call (flag 104 through mexFunction) against one element of the\n"
         "straightforward loop, ns: alone = the models' per-element function at width 1\n"
         "(BM_Straightforward/<method>/1); in loop = one element of the straightforward\n"
         "outputs loop with its checks and ACTION read\n"
         "(BM_StraightforwardOutputs/<method>/1024).\n\n";
  std::snprintf(line, sizeof line, "%-10s %12s %10s %12s %10s %12s\n", "method", "engine call",
                "alone", "difference", "in loop", "difference");
  out << line;
  for (const char* method : kMethods) {
    // Looked up without a width, unlike the two figures it is compared with.
    const double call = nanosecondsPerElement(std::string("BM_EngineCall/") + method);
    const double alone =
        nanosecondsPerElement(std::string("BM_Straightforward/") + method + "/1");
    const double inLoop = nanosecondsPerElement(std::string("BM_StraightforwardOutputs/") +
                                                method + "/" + std::to_string(kNarrowWidth));
    // The differences carry a sign: a call of 45 ns against 20 ns alone shows +25.00.
    std::snprintf(line, sizeof line, "%-10s %12s %10s %12s %10s %12s\n", method,
                  formatted(a, "%.2f", call, call > 0),
                  formatted(b, "%.2f", alone, alone > 0),
                  formatted(c, "%+.2f", call - alone, call > 0 && alone > 0),
                  formatted(d, "%.2f", inLoop, inLoop > 0),
                  formatted(e, "%+.2f", call - inLoop, call > 0 && inLoop > 0));
    out << line;
  }
}

}  // namespace ellipsofield::bench

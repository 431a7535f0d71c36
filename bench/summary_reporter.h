// The console report of every benchmark, then one table that sets the outputs callback against
// the library-call floor of its method and against the published implementation, and the cost
// of a width-1 engine call against one element of the straightforward loop.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace ellipsofield::bench {

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, so that a report sent to a file reads as plain text.
  explicit SummaryReporter(OutputOptions options) : ConsoleReporter(options) {}

  void ReportRuns(const std::vector<Run>& runs) override;

  // Prints the table from the runs reported so far; a figure whose benchmark did not run (a
  // filter left it out) shows as "-".
  void printSummary(std::ostream& out) const;

 private:
  // Nanoseconds per element (per call for the engine call) of `name`, e.g.
  // "BM_Outputs/close/1024": the median over its repetitions, or a negative value when it did
  // not run.
  double nanosecondsPerElement(const std::string& name) const;

  std::map<std::string, std::vector<double>> samples_;  // one per repetition
  std::map<std::string, std::vector<double>> medians_;  // the median aggregate, when reported
};

}  // namespace ellipsofield::bench

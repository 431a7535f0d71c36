// ellipsofield-bench: Google Benchmark's command line, the console report, then the summary.
// Unless the command line says otherwise, every benchmark runs three times, the repetitions of
// all benchmarks shuffled together, so that a slow spell of the machine spreads over all of them
// instead of falling on one; the summary takes each benchmark's median.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <iostream>
#include <vector>

#include "bench/summary_reporter.h"

int main(int argc, char** argv) {
  std::vector<char*> arguments = {argv[0]};
  char repetitions[] = "--benchmark_repetitions=3";
  char interleaving[] = "--benchmark_enable_random_interleaving=true";
  arguments.push_back(repetitions);
  arguments.push_back(interleaving);
  arguments.insert(arguments.end(), argv + 1, argv + argc);  // later flags win
  int count = static_cast<int>(arguments.size());
  arguments.push_back(nullptr);
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;

  using Reporter = ellipsofield::bench::SummaryReporter;
  Reporter reporter(isatty(STDOUT_FILENO) != 0 ? Reporter::OO_ColorTabular : Reporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printSummary(std::cout);
  benchmark::Shutdown();
  return 0;
}

#include "platform/runner/simulation.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "platform/runner/csv_writer.h"
#include "platform/runner/host_reports.h"
#include "platform/runner/progress_line.h"
#include "platform/runner/runner_error.h"

namespace standin::runner {
namespace {

// Input lines and elements are counted in std::size_t, steps and rows in std::uint64_t: a run
// long enough to pass one passes the other.
static_assert(sizeof(std::size_t) == sizeof(std::uint64_t), "line counts as wide as step counts");

// Where in the run something came, as the lines after `Error: TEXT` and a first `Warning:
// TEXT` say it: before the first step, at a step (its elements and input lines), or after the
// last one.
std::string runPlace(std::uint64_t stepsStarted, std::uint64_t stepsCompleted, const StepRows& rows,
                     const std::string& sourceName) {
  if (stepsStarted == 0) return "before the first step (sizes call, sample times or start)";
  if (stepsCompleted == stepsStarted) {
    return "at the end of the run, after step " + std::to_string(stepsCompleted - 1);
  }
  const std::string step = "at step " + std::to_string(stepsStarted - 1);
  const std::size_t count = rows.size();
  if (count == 1) {
    return step + ", element 0, input line " + std::to_string(rows.lines[0]) + " of " + sourceName;
  }
  return step + " (elements 0 to " + std::to_string(count - 1) + ", input lines " +
         std::to_string(rows.lines.front()) + " to " + std::to_string(rows.lines.back()) + " of " +
         sourceName + ")";
}

// The host's warnings, each text followed the first time it comes by where it came.
class WarningReport {
 public:
  void print(const std::vector<std::string>& warnings, const std::string& place) {
    for (const std::string& text : warnings) {
      printWarnings({text});
      if (seen_.insert(text).second) {
        std::fprintf(stderr, "ellipsofield-sim: first %s\n", place.c_str());
      }
    }
  }

 private:
  std::set<std::string> seen_;
};

}  // namespace

SimulationResult simulate(const LoadedModule& module, const RunnerOptions& options,
                          TrajectorySource& input, TrajectoryReader& trajectory,
                          OutputFile& output) {
  const std::size_t width = static_cast<std::size_t>(options.width);
  const bool withLongitude = trajectory.readsLongitudeColumn();
  CsvRecordReader& records = *input.records;

  HostSession session;
  HostBlock block(module.name(), options.blockPath, makeParameterArrays(options.parameters));
  BlockEngine engine(module.entry(), block);
  CsvWriter writer(output.fd(), output.name(), withLongitude, trajectory.passThroughHeader());
  writer.header();
  ProgressLine progress(input.bytes);
  WarningReport warningReport;
  // A live feed shows each step's rows before the runner waits for the next input; a file is
  // written in large pieces.
  if (input.live) records.setBeforeRead([&writer] { writer.flush(); });
  struct ReadHookRemoval {
    CsvRecordReader& records;
    ~ReadHookRemoval() { records.setBeforeRead({}); }
  } readHookRemoval{records};

  StepRows rows;
  std::uint64_t stepsStarted = 0;
  std::uint64_t stepsCompleted = 0;
  std::uint64_t rowsRead = 0;
  std::exception_ptr inputError;
  const auto reportWarnings = [&] {
    const std::vector<std::string> warnings = session.takeWarnings();
    if (warnings.empty()) return;
    progress.clear();
    warningReport.print(warnings,
                        runPlace(stepsStarted, stepsCompleted, rows, records.sourceName()));
  };
  // A bad row ends the steps; the block is still terminated before it is reported.
  const auto nextStep = [&]() -> const StepSignals* {
    reportWarnings();  // of the calls before this step: start, or the step before
    try {
      trajectory.readRows(width, rows);
    } catch (const SetupError&) {
      inputError = std::current_exception();
      return nullptr;
    }
    if (rows.size() == 0) return nullptr;
    ++stepsStarted;
    rowsRead += rows.size();
    return &rows.signals;
  };
  const auto writeStep = [&](std::uint64_t step, const std::vector<double>& outputs) {
    reportWarnings();
    const std::size_t count = std::min(rows.size(), outputs.size());
    std::size_t passStart = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t passEnd = rows.passThroughEnds[i];
      writer.row(step, i, rows.signals.heights[i], rows.signals.latitudes[i],
                 withLongitude ? rows.signals.longitudes[i] : 0.0,
                 std::string_view(rows.passThrough).substr(passStart, passEnd - passStart),
                 outputs[i]);
      passStart = passEnd;
    }
    ++stepsCompleted;
    progress.update(rowsRead, records.bytesRead());
  };

  const RunReport report = engine.run(nextStep, writeStep);
  reportWarnings();  // of the last step's failure or of terminate
  progress.clear();
  writer.flush();
  if (inputError) {
    try {
      std::rethrow_exception(inputError);
    } catch (const SetupError& error) {
      // A file output is not renamed into place, so only standard output has rows to count.
      if (!output.isStandardOutput()) throw;
      const std::uint64_t written = writer.rowsWritten();
      throw SetupError(std::string(error.what()) + "\n" + std::to_string(written) +
                       (written == 1 ? " row was" : " rows were") +
                       " written to standard output before it");
    }
  }
  if (report.failed) {
    printError(report.errorText);
    std::fprintf(stderr, "ellipsofield-sim: %s\n",
                 ("the error came " +
                  runPlace(stepsStarted, report.stepsCompleted, rows, records.sourceName()))
                     .c_str());
    return {kExitBlockError, report.stepsCompleted};
  }
  return {kExitSuccess, report.stepsCompleted};
}

}  // namespace standin::runner

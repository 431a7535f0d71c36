// ellipsofield-minimal-loop MODULE_DIR INPUT OUTPUT: the least a runner must do with a table
// of h,lat,lon rows and nothing else, the yardstick of ellipsofield-sim's speed. It reads the
// rows with std::from_chars, steps the same block module through the same stand-in host 1000
// rows at a time with the exact method, and writes step,element,h,lat,lon,gravity with
// std::to_chars. No quoting, no checks beyond a failed read, no other columns, no temporary
// file.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/block_engine.h"
#include "platform/host_arrays.h"

namespace {

constexpr std::size_t kWidth = 1000;

std::vector<standin::ArrayPtr> exactMethodParameters() {
  // MODEL, UNITS, NO_ATMOS, PRECESSING, MONTH, DAY, YEAR, NO_CENTRIFUGAL, ACTION
  const double values[] = {3, 1, 0, 0, 1, 1, 2000, 0, 2};
  std::vector<standin::ArrayPtr> parameters;
  for (const double value : values) parameters.push_back(standin::scalar(value));
  return parameters;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: ellipsofield-minimal-loop MODULE_DIR INPUT OUTPUT\n");
    return 2;
  }
  std::FILE* in = std::fopen(argv[2], "rb");
  std::FILE* out = std::fopen(argv[3], "wb");
  if (in == nullptr || out == nullptr) return 2;
  const standin::LoadedModule module = standin::LoadedModule::load(argv[1], "ellipsofield");
  standin::HostSession session;
  standin::HostBlock block(module.name(), std::string("model/ellipsofield"),
                           exactMethodParameters());
  standin::BlockEngine engine(module.entry(), block);

  std::vector<char> input(std::size_t{1} << 16);
  std::size_t held = 0;   // bytes of input[] not yet read
  std::size_t start = 0;  // where they start
  bool headerSkipped = false;
  standin::StepSignals step;
  // The next kWidth rows; a line cut by the buffer's end waits for the next fread.
  const auto nextStep = [&]() -> const standin::StepSignals* {
    step.heights.clear();
    step.latitudes.clear();
    step.longitudes.clear();
    while (step.heights.size() < kWidth) {
      char* line = input.data() + start;
      char* newline = static_cast<char*>(std::memchr(line, '\n', held));
      if (newline == nullptr) {
        std::memmove(input.data(), line, held);
        start = 0;
        const std::size_t count = std::fread(input.data() + held, 1, input.size() - held, in);
        if (count == 0) break;
        held += count;
        continue;
      }
      const std::size_t length = static_cast<std::size_t>(newline - line) + 1;
      start += length;
      held -= length;
      if (!headerSkipped) {
        headerSkipped = true;
        continue;
      }
      double values[3] = {};
      const char* p = line;
      for (double& value : values) {
        p = std::from_chars(p, newline, value).ptr + 1;
      }
      step.heights.push_back(values[0]);
      step.latitudes.push_back(values[1]);
      step.longitudes.push_back(values[2]);
    }
    return step.heights.empty() ? nullptr : &step;
  };

  std::vector<char> output(std::size_t{1} << 18);
  std::size_t used = 0;
  const auto put = [&](auto value, char after) {
    used = static_cast<std::size_t>(
        std::to_chars(output.data() + used, output.data() + output.size(), value).ptr -
        output.data());
    output[used++] = after;
  };
  std::fputs("step,element,h,lat,lon,gravity\n", out);
  const auto writeStep = [&](std::uint64_t stepIndex, const std::vector<double>& gravity) {
    for (std::size_t i = 0; i < step.heights.size(); ++i) {
      if (output.size() - used < 200) {
        std::fwrite(output.data(), 1, used, out);
        used = 0;
      }
      put(static_cast<std::size_t>(stepIndex), ',');
      put(i, ',');
      put(step.heights[i], ',');
      put(step.latitudes[i], ',');
      put(step.longitudes[i], ',');
      put(gravity[i], '\n');
    }
  };
  const standin::RunReport report = engine.run(nextStep, writeStep);
  std::fwrite(output.data(), 1, used, out);
  return report.failed || std::fclose(out) != 0 ? 1 : 0;
}

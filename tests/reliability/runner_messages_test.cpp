// Every message a user of the runner can meet, from the dialog parameters, the range policy,
// the height limit and the name check, compared whole as the runner prints it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/block_messages.h"

namespace {

namespace fs = std::filesystem;
using namespace ellipsofield::testing;

const std::string kPath = "block 'model/ellipsofield': ";  // the runner's default block path

std::string warning(const std::string& text) { return "Warning: " + text + "\n"; }
std::string error(const std::string& text) { return "Error: " + text + "\n"; }

std::string shellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The host's messages of a run: standard error without the runner's own lines (such as the
// one naming where an error came), which the runner's tests check.
std::string hostMessages(const std::string& standardError) {
  std::istringstream lines(standardError);
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("ellipsofield-sim: ", 0) != 0) kept += line + "\n";
  }
  return kept;
}

struct RunnerResult {
  int exitStatus;
  std::string standardError;
};

struct MessageCase {
  const char* label;
  std::vector<std::string> options;
  const char* csv;
  int exitStatus;
  std::string standardError;
};

// Runs the runner on a CSV in a directory of the test's own (ctest runs the tests of this file
// side by side), removed afterwards.
class RunnerMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = fs::path(::testing::TempDir()) /
                 ("reliability-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(directory_);
  }
  void TearDown() override { fs::remove_all(directory_); }

  const fs::path& directory() const { return directory_; }

  RunnerResult runRunner(const std::vector<std::string>& options, const std::string& csv) {
    const fs::path input = directory_ / "input.csv";
    const fs::path errors = directory_ / "stderr.txt";
    std::ofstream(input, std::ios::binary) << csv;
    std::string command = shellQuoted(ELLIPSOFIELD_RUNNER);
    for (const std::string& option : options) command += " " + shellQuoted(option);
    command += " " + shellQuoted(input.string()) + " >/dev/null 2>" + shellQuoted(errors.string());
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, hostMessages(readFile(errors))};
  }

  void expectMessages(const std::vector<MessageCase>& cases) {
    for (const MessageCase& c : cases) {
      SCOPED_TRACE(c.label);
      const RunnerResult result = runRunner(c.options, c.csv);
      EXPECT_EQ(result.exitStatus, c.exitStatus);
      EXPECT_EQ(result.standardError, c.standardError);
    }
  }

 private:
  fs::path directory_;
};


constexpr const char* kOrigin = "h,lat,lon\n0,0,0\n";

std::vector<MessageCase> parameterCases() {
  return {
      {"MODEL 0.9", {"--param", "MODEL=0.9"}, kOrigin, 1, error(kParameterMessages[0])},
      {"MODEL as text", {"--param", "MODEL='3'"}, kOrigin, 1, error(kParameterMessages[0])},
      {"MODEL of class int32", {"--param", "MODEL=int32(1)"}, kOrigin, 1,
       error(kParameterMessages[0])},
      {"UNITS complex", {"--param", "UNITS=1+2i"}, kOrigin, 1, error(kParameterMessages[1])},
      {"NO_ATMOS 2", {"--param", "NO_ATMOS=2"}, kOrigin, 1, error(kParameterMessages[2])},
      {"PRECESSING NaN", {"--param", "PRECESSING=nan"}, kOrigin, 1, error(kParameterMessages[3])},
      {"MONTH 13", {"--param", "MONTH=13"}, kOrigin, 1, error(kParameterMessages[4])},
      {"February 29 of 2001", {"--date", "2001-02-29"}, kOrigin, 1, error(kParameterMessages[5])},
      {"DAY empty", {"--param", "DAY=[]"}, kOrigin, 1, error(kParameterMessages[5])},
      {"YEAR 1999", {"--date", "1999-01-01"}, kOrigin, 1, error(kParameterMessages[6])},
      {"NO_CENTRIFUGAL infinite", {"--param", "NO_CENTRIFUGAL=inf"}, kOrigin, 1,
       error(kParameterMessages[7])},
      {"ACTION minus infinity", {"--param", "ACTION=-inf"}, kOrigin, 1,
       error(kParameterMessages[8])},
  };
}

std::vector<MessageCase> rangeCases() {
  return {
      {"negative height, warning", {}, "h,lat,lon\n-1,0,0\n-2,0,0\n", 0,
       warning(kPath + kNegativeHeight)},
      {"negative height, no block path", {"--no-block-path"}, "h,lat,lon\n-1,0,0\n", 0,
       warning(kNegativeHeight)},
      {"wrapped latitude and longitude, warnings in order", {}, "h,lat,lon\n0,100,200\n", 0,
       warning(kPath + kLatitudeWrapWarning) + warning(kPath + kLongitudeAdjustWarning) +
           warning(kPath + kLongitudeWrapWarning)},
      {"infinite latitude", {}, "h,lat,lon\n0,inf,0\n", 0,
       warning(kPath + kLatitudeWrapWarning) + warning(kPath + kLongitudeAdjustWarning)},
      {"minus infinite longitude", {"--method", "close"}, "h,lat,lon\n0,0,-inf\n", 0,
       warning(kPath + kLongitudeWrapWarning)},
      {"NaN everywhere reports nothing", {}, "h,lat,lon\nnan,nan,nan\n", 0, ""},
      {"Taylor series above the limit", {"--method", "taylor"}, "h,lat\n30000,0\n40000,0\n", 0,
       warning(kPath + kTaylorHeightLimitWarning)},
      {"close approximation above the limit", {"--method", "close"}, "h,lat,lon\n30000,0,0\n", 0,
       warning(kPath + kCloseHeightLimitWarning)},
      {"feet above the limit", {"--method", "taylor", "--units", "english"},
       "h,lat\n65616.7979,0\n65616.798,0\n", 0, warning(kPath + kTaylorHeightLimitWarning)},
      {"exact method has no limit", {}, "h,lat,lon\n50000,0,0\n", 0, ""},
      {"negative height, error", {"--action", "error"}, "h,lat,lon\n-1,0,0\n", 1,
       error(kNegativeHeight)},
      {"latitude, error", {"--action", "error"}, "h,lat,lon\n0,100,30\n", 1,
       error(kLatitudeWrapError)},
      {"longitude, error", {"--action", "error"}, "h,lat,lon\n0,0,200\n", 1,
       error(kLongitudeWrapError)},
      {"height limit overrides the latitude error", {"--action", "error", "--method", "taylor"},
       "h,lat\n30000,100\n", 1, error(kHeightLimitError)},
  };
}

TEST_F(RunnerMessages, EveryParameterMessage) { expectMessages(parameterCases()); }

TEST_F(RunnerMessages, EveryRangeAndHeightLimitMessage) { expectMessages(rangeCases()); }

// The host loads the module under its file's name, so a renamed module meets the name check.
TEST_F(RunnerMessages, RenamedModuleFailsTheNameCheck) {
  const fs::path renamed = directory() / "gravity.so";
  fs::copy_file(fs::path(ELLIPSOFIELD_MODULE_DIR) / "ellipsofield.so", renamed,
                fs::copy_options::overwrite_existing);
  const RunnerResult result = runRunner({"--module", renamed.string()}, kOrigin);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.standardError,
            error(std::string(kNameMismatchStart) + "gravity" + kNameMismatchEnd));
}

}  // namespace

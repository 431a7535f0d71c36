// Every message a user of the runner can meet, from the dialog parameters, the range policy,
// the height limit and the name check, compared whole as the runner prints it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// Drives the runner as a separate process on small CSV inputs and checks its exit status and what
// it prints. Functions build tables of cases; the fixture writes the input into a directory of its
// own, assembles a quoted shell command, sends the output streams to files or to /dev/null and
// reads the files back. The message tests compare the host's lines whole, in order, with texts
// from block_messages.h wrapped by warning() or error(). The last test looks for one expected
// piece of text in either stream, then bounds the size of standard error and refuses control bytes
// in it.
const std::string kPath = "block 'model/ellipsofield': ";  // the runner's default block path

// The closing newline lets several expected messages be joined with + in the order they are
// printed, and matches the newline hostMessages puts back after each line.
std::string warning(const std::string& text) { return "Warning: " + text + "\n"; }
std::string error(const std::string& text) { return "Error: " + text + "\n"; }

// Between single quotes the shell takes every byte as it is except the quote itself, so a quote
// closes the string, adds an escaped quote and opens it again: a'b becomes 'a'\''b'. Newlines and
// escape bytes therefore reach the runner unchanged, and an empty word still counts as one
// argument.
std::string shellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison in the caller. Binary mode keeps every byte as written.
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
    // rfind with position 0 can match only at the start of the line, so the runner's prefix
    // further along does not drop a line. getline removed the newline, so it is added again.
    if (line.rfind("ellipsofield-sim: ", 0) != 0) kept += line + "\n";
  }
  return kept;
}

struct RunnerResult {
  // The runner's exit code, or -1 when the command did not exit normally.
  int exitStatus;
  std::string standardError;
};

struct MessageCase {
  const char* label;
  std::vector<std::string> options;
  const char* csv;
  int exitStatus;
  // Compared whole after hostMessages has filtered the output; an empty string demands that the
  // host says nothing.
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

  // Puts the options before the input path and discards standard output. Each call overwrites
  // input.csv and stderr.txt, so one case leaves nothing for the next to read.
  RunnerResult runRunner(const std::vector<std::string>& options, const std::string& csv) {
    const fs::path input = directory_ / "input.csv";
    const fs::path errors = directory_ / "stderr.txt";
    // The stream is a temporary, closed at the end of this statement, so the whole text is in the
    // file before the runner starts.
    std::ofstream(input, std::ios::binary) << csv;
    std::string command = shellQuoted(ELLIPSOFIELD_RUNNER);
    for (const std::string& option : options) command += " " + shellQuoted(option);
    command += " " + shellQuoted(input.string()) + " >/dev/null 2>" + shellQuoted(errors.string());
    const int status = std::system(command.c_str());
    // std::system returns a wait status, and WEXITSTATUS means something only when WIFEXITED
    // holds. The -1 used otherwise equals no status the cases expect.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, hostMessages(readFile(errors))};
  }

  // The checks are EXPECTs, so a failing case does not stop those after it, and the trace names
  // the case that failed.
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


// One row of zeros raises no range message, so a parameter error is the only text expected.
constexpr const char* kOrigin = "h,lat,lon\n0,0,0\n";

// The index into kParameterMessages follows the parameter at fault, not the kind of bad value:
// 0.9, text and int32 for MODEL all expect entry 0. 2001-02-29 expects the DAY entry, 5, because
// month 2 is valid and 2001 is no leap year.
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
  // The copy has the same contents as the built module, so only its file name can cause the
  // failure. The message is expected to hold that name without directory or extension: "gravity"
  // for gravity.so.
  fs::copy_file(fs::path(ELLIPSOFIELD_MODULE_DIR) / "ellipsofield.so", renamed,
                fs::copy_options::overwrite_existing);
  const RunnerResult result = runRunner({"--module", renamed.string()}, kOrigin);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.standardError,
            error(std::string(kNameMismatchStart) + "gravity" + kNameMismatchEnd));
}

// Text from outside the runner (file names, option values, the block path, the module path)
// reaches the terminal escaped and cut: every line is one line of readable characters, however
// many hints the header calls for.
struct OutsideTextCase {
  const char* label;
  std::vector<std::string> arguments;  // `@` stands for the test's directory
  const char* fileName;                // a file written there first, if any
  // Used only when fileName is set.
  std::string fileText;
  std::string shown;                   // what standard output or standard error must hold
};

// Counted in bytes, without the newline.
constexpr std::size_t kLongestMessageLine = 2200;
// Bounds the whole standard error of one run, which catches many short lines that would each pass
// the line limit.
constexpr std::size_t kMostMessageBytes = 8192;

std::string withDirectory(std::string text, const std::string& directory) {
  for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at)) {
    text.replace(at, 1, directory);
    // The search resumes after the inserted path; otherwise an @ in the directory's own name would
    // be replaced again without end.
    at += directory.size();
  }
  return text;
}

// Builds a header and one data row of count + 2 fields: LON, 0 and a count of 2 give
// "h,lat,LON,LON" over "0,0,0,0".
std::string manyColumns(const std::string& name, const std::string& value, std::size_t count) {
  std::string text = "h,lat";
  for (std::size_t k = 0; k < count; ++k) text += "," + name;
  text += "\n0,0";
  for (std::size_t k = 0; k < count; ++k) text += "," + value;
  return text + "\n";
}

// In the arguments "\x1b" is one raw byte, while "\\x1b" in the expected text is the four readable
// characters the runner should print for it.
std::vector<OutsideTextCase> outsideTextCases() {
  const std::string ordinary = "h,lat,lon\n0,45,0\n";
  // The whole command is a single argument to sh -c, and Linux usually limits one argument to 128
  // KiB, so these long values have little room to grow.
  const std::string longWidth(100000, '1');
  const std::string longPath(100000, 'p');
  return {
      {"input name with an escape byte", {"@/in\x1b[31m.csv"}, nullptr, "",
       "cannot read @/in\\x1b[31m.csv: No such file or directory"},
      {"input name with a newline, bad row", {"@/a\nb.csv"}, "a\nb.csv", "h,lat,lon\n1x,0,0\n",
       "@/a\\nb.csv:2: '1x' in column 'h' is not a number"},
      {"--width of 100000 digits", {"--width", longWidth}, nullptr, "",
       "not '" + std::string(80, '1') + "'... (100000 bytes)"},
      {"--method with colour codes", {"--method", "\x1b[31mexact"}, nullptr, "",
       "--method must be one of taylor|close|exact, not '\\x1b[31mexact'"},
      {"--date with a bell", {"--date", "\a2000-01-01"}, nullptr, "", "not '\\x072000-01-01'"},
      {"--param value with a newline", {"--param", "MODEL=1\n2"}, nullptr, "",
       "--param MODEL: '1\\n2' is not a number"},
      {"unknown option with a bell", {"--\abell"}, nullptr, "", "unknown option '--\\x07bell'"},
      {"second INPUT with an escape byte", {"a.csv", "\x1b"}, nullptr, "",
       "only one INPUT may be given, not also '\\x1b'"},
      {"--block-path with a newline and colour codes", {"--block-path", "top\n\x1b[2Jsub", "@/in.csv"},
       "in.csv", "h,lat,lon\n-1,0,0\n",
       "Warning: block 'top\\n\\x1b[2Jsub': Height is less than zero."},
      {"--block-path of 100000 bytes", {"--block-path", longPath, "@/in.csv"}, "in.csv",
       "h,lat,lon\n-1,0,0\n", "Warning: block 'ppp"},
      {"--module with a newline", {"--module", "@/x\ny.so", "@/in.csv"}, "in.csv", ordinary,
       "cannot load module 'x\\ny': @/x\\ny.so: cannot open"},
      {"--version of a module with an escape byte", {"--module", "/opt/\x1b[31m.so", "--version"},
       nullptr, "", "module: /opt/\\x1b[31m.so\n"},
      {"--output in a missing directory with an escape byte",
       {"--output", "@/no\x1b/out.csv", "@/in.csv"}, "in.csv", ordinary,
       "cannot write @/no\\x1b/out.csv: No such file or directory"},
      // Just under the record's field limit, where a hint line per column would run to
      // megabytes: the runner gives the hint once and counts the rest.
      {"60,000 columns that differ in case", {"@/in.csv"}, "in.csv",
       manyColumns("LON", "0", 60000),
       "hint: column 'LON' differs in case: the names are h, lat and lon, in lower case"},
  };
}

TEST_F(RunnerMessages, OutsideTextIsEscapedAndBounded) {
  const std::string here = directory().string();
  for (const OutsideTextCase& c : outsideTextCases()) {
    SCOPED_TRACE(c.label);
    // Cases with a null name write nothing; some of them rely on the input being absent.
    if (c.fileName != nullptr) {
      std::ofstream(directory() / c.fileName, std::ios::binary) << c.fileText;
    }
    std::string command = shellQuoted(ELLIPSOFIELD_RUNNER);
    for (const std::string& argument : c.arguments) {
      command += " " + shellQuoted(withDirectory(argument, here));
    }
    const fs::path out = directory() / "stdout.txt";
    const fs::path errors = directory() / "stderr.txt";
    command += " >" + shellQuoted(out.string()) + " 2>" + shellQuoted(errors.string());
    // The exit status is ignored because the table mixes refused arguments with runs that only
    // warn or print the version.
    static_cast<void>(std::system(command.c_str()));
    const std::string standardError = readFile(errors);
    const std::string standardOutput = readFile(out);
    const std::string shown = withDirectory(c.shown, here);
    // The streams are searched together since a case does not say which one holds its text.
    EXPECT_NE((standardError + standardOutput).find(shown), std::string::npos)
        << "standard error: " << standardError.substr(0, 2000);
    EXPECT_LE(standardError.size(), kMostMessageBytes);
    std::istringstream lines(standardError);
    // A raw newline let through would merely split a line here and go unnoticed; the search above
    // for the escaped text is what catches it.
    for (std::string line; std::getline(lines, line);) {
      EXPECT_LE(line.size(), kLongestMessageLine) << line.substr(0, 200);
      const auto control = std::find_if(line.begin(), line.end(), [](char byte) {
        // Where char is signed, bytes of UTF-8 text from 0x80 up are negative and would count as
        // below 0x20 without the cast.
        return static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F;
      });
      EXPECT_TRUE(control == line.end()) << "a control byte in " << line.substr(0, 200);
    }
  }
}

}  // namespace

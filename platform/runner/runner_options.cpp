/*
 * Turns the command line into RunnerOptions, throwing SetupError at the first argument it cannot
 * accept. ArgumentReader steps through the arguments and splits `--name=value`; parseOptions
 * matches each name and asks the reader for a value or insists that there is none. Words, dates
 * and flags become numbers in the dialog parameters as they are met, while `--param` assignments
 * are parsed at once but stored only after the last argument. The check that `--sizes` and an
 * INPUT do not meet also waits for the end, so it holds in either order.
 */
#include "platform/runner/runner_options.h"

#include <climits>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "models/action_table.h"
#include "models/method_table.h"
#include "models/unit_table.h"
#include "platform/runner/message_text.h"
#include "platform/runner/number_text.h"
#include "platform/runner/runner_error.h"

namespace standin::runner {
namespace {

// The names of the methods, the unit systems and the actions are those of the numeric core's
// tables.
double codeOf(const ellipsofield::ActionTraits& action) { return double(action.code); }
// The tables keep their codes in differently named fields; these overloads let wordCode read them
// all alike. The result is a double because ParameterValue::number takes one.
double codeOf(const ellipsofield::MethodTraits& method) { return double(method.method); }
double codeOf(const ellipsofield::UnitTraits& units) { return double(units.units); }

// The code of the entry of `words` that `value` names, each entry with a name and a code.
template <typename Entry, std::size_t N>
double wordCode(const std::string& option, const std::string& value, const Entry (&words)[N]) {
  // Collects the names passed over, so that when the loop ends without a match the message can
  // list every accepted word, joined by `|`.
  std::string choices;
  for (const Entry& w : words) {
    if (value == w.name) return codeOf(w);
    choices += choices.empty() ? "" : "|";
    choices += w.name;
  }
  throw SetupError(option + " must be one of " + choices + ", not " + quotedForMessage(value));
}

int parseWidth(const std::string& value) {
  char* end = nullptr;
  // An empty or signed text skips strtol and leaves `end` null, which the check below refuses
  // along with trailing characters (`8x`) and numbers out of range.
  const long width = value.empty() || value[0] == '-' || value[0] == '+'
                         ? 0
                         : std::strtol(value.c_str(), &end, 10);
  if (width < 1 || width > INT_MAX || end == nullptr || *end != '\0') {
    throw SetupError("--width must be a whole number from 1 to " + std::to_string(INT_MAX) +
                     ", not " + quotedForMessage(value));
  }
  return static_cast<int>(width);
}

// YYYY-MM-DD, the day possibly with a fraction (2000-01-15.25). The block checks the
// calendar; this reads the form only.
void parseDate(const std::string& value, DialogValues& parameters) {
  const auto fail = [&]() -> void {
    throw SetupError("--date must be YYYY-MM-DD (the day may carry a fraction), not " +
                     quotedForMessage(value));
  };
  // Splits at the first two dashes only: `2000-01-15.25` gives `2000`, `01` and `15.25`. A further
  // dash stays in the day and fails its digit check, and a leading dash leaves the year empty,
  // which fails too.
  const std::size_t first = value.find('-');
  const std::size_t second = first == std::string::npos ? first : value.find('-', first + 1);
  if (second == std::string::npos) fail();
  const std::string parts[] = {value.substr(0, first), value.substr(first + 1, second - first - 1),
                               value.substr(second + 1)};
  double numbers[3] = {};
  for (int i = 0; i < 3; ++i) {
    const std::string& part = parts[i];
    const std::size_t digits = part.find_first_not_of("0123456789");
    const bool wholeDigits = !part.empty() && digits == std::string::npos;
    // Only the day may have a point, with at least one digit on both sides: `15.25` passes, `15.`
    // and `.5` do not.
    const bool dayWithFraction =
        i == 2 && digits != std::string::npos && digits > 0 && part[digits] == '.' &&
        digits + 1 < part.size() &&
        part.find_first_not_of("0123456789", digits + 1) == std::string::npos;
    if (!wholeDigits && !dayWithFraction) fail();
    // The checks above have left only digits and at most one point, so signs, exponents and `nan`
    // never get here.
    parseWholeNumber(part.c_str(), numbers[i]);
  }
  // Stored only once all three parts have passed, so a refused date changes no parameter.
  parameters[kYear] = ParameterValue::number(numbers[0]);
  parameters[kMonth] = ParameterValue::number(numbers[1]);
  parameters[kDay] = ParameterValue::number(numbers[2]);
}

std::pair<int, ParameterValue> parseRawParameter(const std::string& assignment) {
  // The first `=` ends the name; later ones belong to the value, so a quoted text may contain
  // them.
  const std::size_t equals = assignment.find('=');
  if (equals == std::string::npos) {
    throw SetupError("--param needs NAME=VALUE, not " + quotedForMessage(assignment));
  }
  const std::string name = assignment.substr(0, equals);
  const auto index = parameterIndex(name);
  if (!index) {
    throw SetupError("--param: unknown parameter " + quotedForMessage(name) +
                     " (MODEL, UNITS, NO_ATMOS, PRECESSING, MONTH, DAY, YEAR, "
                     "NO_CENTRIFUGAL or ACTION)");
  }
  auto value = parseParameterValue(assignment.substr(equals + 1));
  if (!value) {
    throw SetupError("--param " + name + ": " + quotedForMessage(assignment.substr(equals + 1)) +
                     " is not a number, a row [..], a complex a+bi, a quoted 'text' or "
                     "CLASS(number)");
  }
  return {*index, std::move(*value)};
}

// Walks argv one argument at a time. next() must have returned true before name(), argument() or
// value() is used, and value() may consume one more argument. It keeps the pointer to argv, which
// must outlive the reader.
class ArgumentReader {
 public:
  ArgumentReader(int argc, const char* const argv[]) : argc_(argc), argv_(argv) {}

  bool next() {
    // The index starts at 0 and is raised before use, which skips the program's name.
    if (++index_ >= argc_) return false;
    const std::string_view argument = argv_[index_];
    // Without this, a value after `=` that went unused would pass to the next option.
    inlineValue_.reset();
    const std::size_t equals = argument.find('=');
    // An INPUT such as `a=b` has no leading dashes and stays whole.
    if (argument.size() > 2 && argument.substr(0, 2) == "--" && equals != std::string::npos) {
      name_ = std::string(argument.substr(0, equals));
      inlineValue_ = std::string(argument.substr(equals + 1));
    } else {
      name_ = std::string(argument);
    }
    return true;
  }
  const std::string& name() const { return name_; }
  const char* argument() const { return argv_[index_]; }

  // The option's value: after `=`, or the next argument.
  std::string value() {
    if (inlineValue_) return *std::exchange(inlineValue_, std::nullopt);
    if (index_ + 1 >= argc_) throw SetupError(name_ + " needs a value");
    // The next argument is taken whatever it looks like, so `--output -` works, and `--output
    // --sizes` names a file `--sizes`.
    return argv_[++index_];
  }
  void noValue() const {
    if (inlineValue_) throw SetupError(name_ + " takes no value");
  }

 private:
  int argc_;
  const char* const* argv_;
  int index_ = 0;
  std::string name_;
  std::optional<std::string> inlineValue_;
};

}  // namespace

RunnerOptions parseOptions(int argc, const char* const argv[]) {
  RunnerOptions options;
  // Kept apart until all arguments are read, since a word option further on would otherwise
  // overwrite a `--param` before it.
  std::vector<std::pair<int, ParameterValue>> rawParameters;
  ArgumentReader reader(argc, argv);
  bool optionsEnded = false;
  while (reader.next()) {
    const std::string& name = reader.name();
    // A single `-` is too short to be an option and so counts as INPUT, standard input.
    const bool isOption = !optionsEnded && name.size() > 1 && name[0] == '-';
    if (!isOption) {
      if (options.inputPath) {
        throw SetupError("only one INPUT may be given, not also " +
                         quotedForMessage(reader.argument()));
      }
      // Uses the argument as given, not `name`: after `--`, an INPUT like `--a=b` has been split
      // by the reader.
      options.inputPath = reader.argument();
    } else if (name == "--") {
      optionsEnded = true;
    } else if (name == "--help" || name == "-h") {
      options.help = true;
      // Returns at once: later arguments are not looked at, and `--param` values collected so far
      // are not applied.
      return options;
    } else if (name == "--version") {
      reader.noValue();
      options.version = true;
      return options;
    } else if (name == "--width") {
      options.width = parseWidth(reader.value());
    } else if (name == "--method") {
      options.parameters[kModel] =
          ParameterValue::number(wordCode(name, reader.value(), ellipsofield::kMethods));
    } else if (name == "--units") {
      options.parameters[kUnits] =
          ParameterValue::number(wordCode(name, reader.value(), ellipsofield::kUnitSystems));
    } else if (name == "--action") {
      options.parameters[kAction] =
          ParameterValue::number(wordCode(name, reader.value(), ellipsofield::kActions));
    } else if (name == "--no-atmosphere") {
      reader.noValue();
      options.parameters[kNoAtmos] = ParameterValue::number(1.0);
    } else if (name == "--precessing") {
      reader.noValue();
      options.parameters[kPrecessing] = ParameterValue::number(1.0);
    } else if (name == "--no-centrifugal") {
      reader.noValue();
      options.parameters[kNoCentrifugal] = ParameterValue::number(1.0);
    } else if (name == "--date") {
      // A date means something only to the precessing frame: it selects that frame.
      parseDate(reader.value(), options.parameters);
      options.parameters[kPrecessing] = ParameterValue::number(1.0);
    } else if (name == "--param") {
      rawParameters.push_back(parseRawParameter(reader.value()));
    } else if (name == "--block-path") {
      options.blockPath = reader.value();
    } else if (name == "--no-block-path") {
      reader.noValue();
      // `--block-path` and `--no-block-path` set the same field, so the last one given wins.
      options.blockPath.reset();
    } else if (name == "--module") {
      options.modulePath = reader.value();
    } else if (name == "--output") {
      options.outputPath = reader.value();
    } else if (name == "--sizes") {
      reader.noValue();
      options.sizesOnly = true;
    } else {
      throw SetupError("unknown option " + quotedForMessage(name) + " (see --help)");
    }
  }
  // Applied in the order given, so the last of several assignments to one parameter wins. `--param
  // PRECESSING=0` thus also undoes the frame that `--date` selects.
  for (auto& [index, value] : rawParameters) options.parameters[index] = std::move(value);
  // An INPUT of `-` counts as given here too.
  if (options.sizesOnly && options.inputPath) {
    throw SetupError("--sizes reads no INPUT, but " + quotedForMessage(*options.inputPath) +
                     " was given");
  }
  return options;
}

}  // namespace standin::runner

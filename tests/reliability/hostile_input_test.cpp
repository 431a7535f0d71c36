// Hostile input through the loaded module, as a host or a user can give it: a model name far
// longer than the message buffer, ports narrower than input 0, NaN and infinities in every
// parameter and every signal. Nothing may be read or written beyond a port or a buffer: the
// ports below carry null element pointers past their width, and outputs carry room past theirs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/block_engine.h"
#include "platform/host_arrays.h"
#include "platform/host_block.h"
#include "tests/support/block_messages.h"
#include "tests/support/loaded_module.h"

namespace {

using namespace ellipsofield::testing;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kUnwritten = -12345.678;  // no gravity is ever this
const std::string kPath = "block 'model/gravity': ";

std::vector<double> validDialog(double model, double action = 2.0) {
  return {model, 1.0, 0.0, 0.0, 1.0, 1.0, 2000.0, 0.0, action};
}

std::vector<standin::ArrayPtr> arrays(const std::vector<double>& values) {
  std::vector<standin::ArrayPtr> parameters;
  for (double value : values) parameters.push_back(standin::scalar(value));
  return parameters;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

using ellipsofield::testing::moduleEntry;

// A block declared and started, ready for outputs calls, and terminated at the end.
struct StartedBlock {
  standin::HostBlock block;
  standin::BlockEngine engine;
  explicit StartedBlock(const std::vector<double>& dialog)
      : block("ellipsofield", std::string("model/gravity"), arrays(dialog)),
        engine(moduleEntry(), block) {
    EXPECT_FALSE(engine.sizesCall());
    EXPECT_EQ(block.errorStatus(), nullptr);
    engine.engineCall(standin::kSampleTimesFlag);
    engine.engineCall(standin::kStartFlag);
  }
  ~StartedBlock() { engine.engineCall(standin::kTerminateFlag); }
};

// The name-mismatch message names the record's modelName, of any length: it is cut at the
// 256-character buffer, never written past it, and the record's slots stay as they were.
TEST(HostileInput, ModelNameLongerThanTheMessageBuffer) {
  const std::size_t fixedLength = std::strlen(kNameMismatchStart) + std::strlen(kNameMismatchEnd);
  // Whole messages of 254 and 255 characters, then 256, 257 and a 10,000-character name.
  const std::size_t nameLengths[] = {254 - fixedLength, 255 - fixedLength, 256 - fixedLength,
                                     257 - fixedLength, 10000};
  for (std::size_t length : nameLengths) {
    SCOPED_TRACE(length);
    std::string name(length, 'g');
    name.back() = 'z';
    standin::HostSession session;
    standin::HostBlock block(name, std::nullopt, arrays(validDialog(1.0)));
    standin::BlockEngine engine(moduleEntry(), block);
    const std::optional<std::string> failure = engine.sizesCall();
    ASSERT_TRUE(failure);
    const std::string whole = kNameMismatchStart + name + kNameMismatchEnd;
    EXPECT_EQ(*failure, whole.substr(0, 255));
    EXPECT_TRUE(engine.sizesVector().empty());
    EXPECT_EQ(block.record()->methods.mdlStart, nullptr);
    EXPECT_EQ(block.record()->sizes[BLOCK_SIZE_STAMP], 0);
  }
}

// A port as a host may size it: `width` elements, then null element pointers that no
// element read may reach.
struct GuardedInput {
  std::vector<double> values;
  std::vector<const double*> elements;
  void attach(BlockInstance* S, int k) {
    elements.assign(values.size() + 4, nullptr);
    for (std::size_t i = 0; i < values.size(); ++i) elements[i] = &values[i];
    S->inputPorts[k].width = static_cast<std::int32_t>(values.size());
    S->inputPorts[k].elements = values.empty() ? nullptr : elements.data();
  }
};

struct PortCase {
  const char* label;
  double model;
  int heightWidth, latitudeWidth, longitudeWidth, outputWidth;
};

const PortCase kPortCases[] = {
    {"Taylor, latitude narrower", 1, 6, 3, 0, 6},
    {"Taylor, output narrower", 1, 6, 6, 0, 2},
    {"Taylor, latitude unconnected", 1, 6, 0, 0, 6},
    {"close, longitude narrower", 2, 5, 5, 1, 5},
    {"close, all unequal", 2, 7, 4, 6, 5},
    {"exact, longitude unconnected", 3, 4, 4, 0, 4},
    {"exact, output wider than input 0", 3, 2, 5, 5, 8},
    {"exact, input 0 unconnected", 3, 0, 3, 3, 3},
};

std::vector<double> ramp(int width, double first, double step) {
  std::vector<double> values(static_cast<std::size_t>(width));
  for (int i = 0; i < width; ++i) values[i] = first + step * i;
  return values;
}

// Runs one outputs call on guarded ports; the output buffer has four more doubles than the
// output port says.
std::vector<double> outputsOnGuardedPorts(double model, int heightWidth, int latitudeWidth,
                                          int longitudeWidth, int outputWidth) {
  standin::HostSession session;
  standin::HostBlock block("ellipsofield", std::string("model/gravity"), arrays(validDialog(model)));
  standin::BlockEngine engine(moduleEntry(), block);
  EXPECT_FALSE(engine.sizesCall());
  engine.engineCall(standin::kStartFlag);
  BlockInstance* S = block.record();
  GuardedInput inputs[3] = {{ramp(heightWidth, 100.0, 1500.0), {}},
                            {ramp(latitudeWidth, -80.0, 17.0), {}},
                            {ramp(longitudeWidth, -170.0, 55.0), {}}};
  for (int k = 0; k < S->inputPortCount; ++k) inputs[k].attach(S, k);
  std::vector<double> buffer(static_cast<std::size_t>(outputWidth) + 4, kUnwritten);
  S->outputPorts[0].width = outputWidth;
  S->outputPorts[0].signal = buffer.data();
  engine.engineCall(standin::kOutputsFlag);
  EXPECT_EQ(block.errorStatus(), nullptr);
  engine.engineCall(standin::kTerminateFlag);
  return buffer;
}

TEST(HostileInput, PortsNarrowerThanInputZero) {
  for (const PortCase& c : kPortCases) {
    SCOPED_TRACE(c.label);
    const bool withLongitude = c.model != 1;
    const int narrowest = std::min({c.heightWidth, c.latitudeWidth, c.outputWidth,
                                    withLongitude ? c.longitudeWidth : c.heightWidth});
    const std::vector<double> output = outputsOnGuardedPorts(
        c.model, c.heightWidth, c.latitudeWidth, c.longitudeWidth, c.outputWidth);
    // The same elements with every port of the narrowest width.
    const std::vector<double> reference =
        outputsOnGuardedPorts(c.model, narrowest, narrowest, narrowest, narrowest);
    for (int i = 0; i < narrowest; ++i) {
      EXPECT_TRUE(sameBits(output[i], reference[i])) << "element " << i;
      EXPECT_FALSE(std::isnan(output[i])) << "element " << i;
    }
    for (std::size_t i = static_cast<std::size_t>(narrowest); i < output.size(); ++i) {
      EXPECT_TRUE(sameBits(output[i], kUnwritten)) << "element " << i << " was written";
    }
  }
}

// NaN fails every range test and so does an infinity, whose conversion saturates; but a
// year of +infinity is a year of at least 2000.
TEST(HostileInput, NonFiniteValueInEveryParameter) {
  for (int k = 0; k < 9; ++k) {
    for (double value : {kNaN, kInf, -kInf}) {
      SCOPED_TRACE(::testing::Message() << "parameter " << k + 1 << " = " << value);
      std::vector<double> dialog = validDialog(3.0);
      dialog[k] = value;
      standin::HostSession session;
      standin::HostBlock block("ellipsofield", std::nullopt, arrays(dialog));
      standin::BlockEngine engine(moduleEntry(), block);
      const standin::RunReport report = engine.run({{{100.0}, {45.0}, {10.0}}});
      const bool yearOfInfinity = k == 6 && value == kInf;
      if (yearOfInfinity) {
        EXPECT_FALSE(report.failed) << report.errorText;
        EXPECT_EQ(report.stepsCompleted, 1);
      } else {
        EXPECT_TRUE(report.failed);
        EXPECT_EQ(report.errorText, kParameterMessages[k]);
        EXPECT_EQ(report.stepsCompleted, 0);
      }
      EXPECT_EQ(block.record()->userData, nullptr);
    }
  }
}

// A precessing frame at a year of +infinity still gives an output for every element.
TEST(HostileInput, PrecessingAtAnInfiniteYear) {
  for (double model : {1.0, 2.0, 3.0}) {
    SCOPED_TRACE(model);
    std::vector<double> dialog = validDialog(model);
    dialog[3] = 1.0;
    dialog[6] = kInf;
    StartedBlock started(dialog);
    started.block.connectInput(0, {0.0, 1000.0});
    started.block.connectInput(1, {0.0, 45.0});
    if (model != 1.0) started.block.connectInput(2, {0.0, 90.0});
    started.block.connectOutput(2, kUnwritten);
    started.engine.engineCall(standin::kOutputsFlag);
    for (double g : started.block.output()) EXPECT_FALSE(sameBits(g, kUnwritten));
  }
}

// ACTION is read afresh at every use: changed to NaN or an infinity during a run, it means no
// report, and the elements are still computed.
TEST(HostileInput, NonFiniteActionDuringARun) {
  for (double action : {kNaN, kInf, -kInf}) {
    SCOPED_TRACE(action);
    standin::HostSession session;
    StartedBlock started(validDialog(2.0, 3.0));
    started.block.setParameter(8, standin::scalar(action));
    started.block.connectInput(0, {-1.0, 30000.0});
    started.block.connectInput(1, {100.0, 0.0});
    started.block.connectInput(2, {200.0, 0.0});
    started.block.connectOutput(2, kUnwritten);
    started.engine.engineCall(standin::kOutputsFlag);
    EXPECT_EQ(started.block.errorStatus(), nullptr);
    EXPECT_TRUE(session.warnings().empty());
    for (double g : started.block.output()) EXPECT_FALSE(sameBits(g, kUnwritten));
  }
}

struct SignalCase {
  const char* label;
  int port;  // 0 height, 1 latitude, 2 longitude
  double value;
};

const SignalCase kSignalCases[] = {
    {"height NaN", 0, kNaN},           {"height +inf", 0, kInf},
    {"height -inf", 0, -kInf},         {"height -0", 0, -0.0},
    {"height huge", 0, 1e300},         {"height -huge", 0, -1e300},
    {"latitude NaN", 1, kNaN},         {"latitude +inf", 1, kInf},
    {"latitude -inf", 1, -kInf},       {"latitude -0", 1, -0.0},
    {"latitude huge", 1, 1e300},       {"longitude NaN", 2, kNaN},
    {"longitude +inf", 2, kInf},       {"longitude -inf", 2, -kInf},
    {"longitude -0", 2, -0.0},         {"longitude huge", 2, -1e300},
};

// The warnings the middle element must raise under ACTION Warning, in order.
std::vector<std::string> expectedWarnings(double model, const SignalCase& c) {
  const bool withLongitude = model != 1.0;
  std::vector<std::string> warnings;
  const double v = c.value;
  if (c.port == 0 && v < 0.0) warnings.push_back(kPath + kNegativeHeight);
  if (c.port == 1 && std::fabs(v) > 90.0) {
    warnings.push_back(kPath + kLatitudeWrapWarning);
    if (withLongitude) warnings.push_back(kPath + kLongitudeAdjustWarning);
  }
  if (c.port == 2 && withLongitude && std::fabs(v) > 180.0) {
    warnings.push_back(kPath + kLongitudeWrapWarning);
  }
  if (c.port == 0 && v > 20000.0 && model != 3.0) {
    warnings.push_back(kPath + (model == 1.0 ? kTaylorHeightLimitWarning : kCloseHeightLimitWarning));
  }
  return warnings;
}

// One hostile value between two ordinary elements: it raises exactly its warnings, its own
// output is NaN where the latitude or the height is NaN, and it leaves its neighbours as they
// are without it.
TEST(HostileInput, NonFiniteAndHugeValueInEverySignal) {
  const std::vector<double> heights = {1000.0, 2000.0, 3000.0};
  const std::vector<double> latitudes = {10.0, 20.0, 30.0};
  const std::vector<double> longitudes = {-40.0, 50.0, 60.0};
  for (double model : {1.0, 2.0, 3.0}) {
    std::vector<double> clean;
    {
      standin::HostSession session;
      StartedBlock started(validDialog(model));
      started.block.connectInput(0, heights);
      started.block.connectInput(1, latitudes);
      if (model != 1.0) started.block.connectInput(2, longitudes);
      started.block.connectOutput(3, kUnwritten);
      started.engine.engineCall(standin::kOutputsFlag);
      clean = started.block.output();
      ASSERT_TRUE(session.warnings().empty());
    }
    for (const SignalCase& c : kSignalCases) {
      if (c.port == 2 && model == 1.0) continue;
      SCOPED_TRACE(::testing::Message() << "MODEL " << model << ", " << c.label);
      std::vector<double> ports[3] = {heights, latitudes, longitudes};
      ports[c.port][1] = c.value;
      standin::HostSession session;
      StartedBlock started(validDialog(model));
      for (int k = 0; k < (model == 1.0 ? 2 : 3); ++k) started.block.connectInput(k, ports[k]);
      started.block.connectOutput(3, kUnwritten);
      started.engine.engineCall(standin::kOutputsFlag);
      const std::vector<double> output = started.block.output();
      EXPECT_EQ(started.block.errorStatus(), nullptr);
      EXPECT_EQ(session.warnings(), expectedWarnings(model, c));
      EXPECT_TRUE(sameBits(output[0], clean[0]));
      EXPECT_TRUE(sameBits(output[2], clean[2]));
      const bool nanInput = (c.port == 0 && std::isnan(c.value)) ||
                            (c.port == 1 && !std::isfinite(c.value));
      if (nanInput) {
        EXPECT_TRUE(std::isnan(output[1]));
      }
      EXPECT_FALSE(sameBits(output[1], kUnwritten));
    }
  }
}

}  // namespace

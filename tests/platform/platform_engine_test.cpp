// The engine's protocol, seen from a fake module: the sizes call with [address; stamp], the
// engine calls by flag with the record in leftArgs[1], the order of a run and where it stops.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/block_engine.h"
#include "platform/host_messages.h"

namespace {

using standin::BlockEngine;
using standin::HostBlock;
using standin::HostSession;
using standin::RunReport;
using standin::StepSignals;

constexpr double kSizesFlag = 0.0;  // what a sizes call carries as FLAG

// A snapshot of one call, taken while it runs because the record changes afterwards. A sizes call
// leaves leftRecord null, an engine call leaves recordArgument empty, and portIndex stays -1
// unless the call asks for outputs.
struct EntryCall {
  int leftCount;
  const void* leftRecord;              // leftArgs[1] of an engine call
  int rightCount;
  double flag;                          // first element of rightArgs[3]
  std::vector<double> recordArgument;   // rightArgs[1] of a sizes call
  std::int32_t portIndex;               // sizes entry 4 as an outputs call finds it
  bool outputStartsNaN;
};

// What the fake module does. It stands where the block would, so it uses the record directly.
struct FakeModule {
  std::int32_t inputPorts = 2;
  // Calls are numbered from 0, so the default of -1 matches none of them and the module runs
  // without failing.
  int failAtCall = -1;                 // the call, counted from 0, that leaves an error status
  int errorAtCall = -1;                // the call that ends through mexErrMsgTxt
  std::vector<EntryCall> calls;
};
// The entry is a plain function with a fixed signature and cannot carry state, so it finds its
// module here. The pointer must be set before an engine makes a call.
FakeModule* fake = nullptr;

constexpr char kFailureStatus[] = "fake callback failed";
constexpr char kErrorText[] = "fake call ended";

// Declares the ports and stamp in the record, then returns the sizes as a 38 x 1 double column in
// leftArgs[0]. The port counts must be set before the copy, or the returned vector would miss
// them.
void sizesCall(BlockInstance* S, mxArray* leftArgs[]) {
  S->setInputPortCount(S, fake->inputPorts);
  S->setOutputPortCount(S, 1);
  S->sizes[BLOCK_SIZE_STAMP] = BLOCK_RECORD_STAMP;
  S->sizes[BLOCK_SIZE_PORT_INDEX] = 9;  // the engine must reset it before an outputs call
  leftArgs[0] = mxCreateDoubleMatrix(BLOCK_SIZES_COUNT, 1, 0);
  double* vector = mxGetPr(leftArgs[0]);
  for (int i = 0; i < BLOCK_SIZES_COUNT; ++i) vector[i] = S->sizes[i];
}

// Output i: height + 1000 × latitude (+ 10^6 × longitude), so every input shows in the result.
void outputsCall(BlockInstance* S, EntryCall& call) {
  BlockOutputPort& out = S->outputPorts[0];
  call.portIndex = S->sizes[BLOCK_SIZE_PORT_INDEX];
  call.outputStartsNaN = true;
  // One element that is not NaN clears the flag. The check must finish before the loop below
  // writes, since that loop replaces the NaNs the engine put there.
  for (int i = 0; i < out.width; ++i) call.outputStartsNaN &= std::isnan(out.signal[i]);
  for (int i = 0; i < out.width; ++i) {
    // Height 1 and latitude 10 give 1 + 1000 x 10 = 10001, so swapped or stale inputs change the
    // result visibly.
    double value = *S->inputPorts[0].elements[i] + 1000.0 * *S->inputPorts[1].elements[i];
    if (S->inputPortCount == 3) value += 1e6 * *S->inputPorts[2].elements[i];
    out.signal[i] = value;
  }
  // The width in the text identifies the step, because the steps in threeSteps have widths 2, 1
  // and 3.
  mexWarnMsgTxt(("outputs " + std::to_string(out.width)).c_str());
}

void fakeEntry(int leftCount, mxArray* leftArgs[], int rightCount, const mxArray* rightArgs[]) {
  EntryCall call{leftCount, nullptr, rightCount, mxGetScalar(rightArgs[3]), {}, -1, false};
  BlockInstance* S = nullptr;
  // A negative left count marks an engine call, which passes the record itself, cast to an array
  // pointer, in leftArgs[1]. A sizes call passes a real array whose first element is the record's
  // address as a number.
  if (leftCount < 0) {
    call.leftRecord = leftArgs[1];
    S = reinterpret_cast<BlockInstance*>(leftArgs[1]);
  } else {
    const double* x = mxGetPr(rightArgs[1]);
    call.recordArgument.assign(x, x + mxGetNumberOfElements(rightArgs[1]));
    // The address travels as a double, so it comes back unchanged only while it fits in the 53
    // bits a double holds exactly.
    S = reinterpret_cast<BlockInstance*>(static_cast<std::uintptr_t>(x[0]));
  }
  const int index = static_cast<int>(fake->calls.size());
  // The call is stored before it can fail, so a call that ends in an error still appears in the
  // list the tests compare.
  fake->calls.push_back(call);
  // mexErrMsgTxt does not return here, so a sizes call that ends this way declares no ports and
  // produces no vector.
  if (index == fake->errorAtCall) mexErrMsgTxt(kErrorText);
  if (leftCount >= 0) {
    sizesCall(S, leftArgs);
  } else if (call.flag == standin::kOutputsFlag) {
    // Passes the stored entry, not the local one: the local was already copied into the list, and
    // results written to it would be lost.
    outputsCall(S, fake->calls.back());
  }
  // The status is left after the work is done, so a failing outputs call has already written its
  // signal; the engine must look at the status and not at the values.
  if (index == fake->failAtCall) S->errorStatus = kFailureStatus;
}

std::vector<double> flagsOf(const std::vector<EntryCall>& calls) {
  std::vector<double> flags;
  for (const EntryCall& call : calls) flags.push_back(call.flag);
  return flags;
}

class EngineProtocol : public ::testing::Test {
 protected:
  void SetUp() override { fake = &module; }
  void TearDown() override { fake = nullptr; }

  HostSession session;
  FakeModule module;
  HostBlock block{"ellipsofield", std::string("m/g"), {}};
  BlockEngine engine{&fakeEntry, block};
  // The width changes from step to step, so the engine has to connect signals of a new size each
  // time. The third list, the longitudes, is empty because the default module declares two inputs.
  const std::vector<StepSignals> threeSteps = {
      {{1.0, 2.0}, {10.0, 20.0}, {}}, {{3.0}, {30.0}, {}}, {{4.0, 5.0, 6.0}, {1.0, 2.0, 3.0}, {}}};
};

TEST_F(EngineProtocol, RunCallsInOrderWithTheHostsArguments) {
  static const char kStale[] = "left from before";
  // A status from before the run must not count as a failure of the first call; the run below is
  // expected to succeed in spite of it.
  block.record()->errorStatus = kStale;
  std::vector<std::vector<double>> outputs;
  const RunReport report =
      engine.run(threeSteps, [&](std::uint64_t step, const std::vector<double>& out) {
        // outputs.size() is the number of steps already reported, so the steps must arrive as 0,
        // 1, 2 without a gap or repeat.
        EXPECT_EQ(step, outputs.size());
        outputs.push_back(out);
      });

  EXPECT_FALSE(report.failed) << report.errorText;
  EXPECT_EQ(report.stepsCompleted, 3);
  // After the sizes call come sample times (101), start (117), one outputs call (104) per step and
  // terminate (107).
  EXPECT_EQ(flagsOf(module.calls),
            (std::vector<double>{kSizesFlag, 101, 117, 104, 104, 104, 107}));
  const EntryCall& sizes = module.calls[0];
  EXPECT_EQ(sizes.leftCount, 1);
  EXPECT_EQ(sizes.rightCount, 4);
  const auto address = reinterpret_cast<std::uintptr_t>(block.record());
  EXPECT_EQ(sizes.recordArgument,
            (std::vector<double>{static_cast<double>(address), 5200229.0}));
  for (std::size_t i = 1; i < module.calls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(module.calls[i].leftCount, -1);
    EXPECT_EQ(module.calls[i].rightCount, 4);
    EXPECT_EQ(module.calls[i].leftRecord, block.record());
  }
  // Calls 3 to 5 are the three outputs calls; before them come sizes, sample times and start.
  for (std::size_t i = 3; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(module.calls[i].portIndex, 0);
    EXPECT_TRUE(module.calls[i].outputStartsNaN);
  }
  const std::vector<std::vector<double>> expected = {
      {10001.0, 20002.0}, {30003.0}, {1004.0, 2005.0, 3006.0}};
  EXPECT_EQ(outputs, expected);

  ASSERT_EQ(report.sizesVector.size(), 38u);
  EXPECT_EQ(report.sizesVector[BLOCK_SIZE_INPUT_PORTS], 2.0);
  EXPECT_EQ(report.sizesVector[BLOCK_SIZE_OUTPUT_PORTS], 1.0);
  EXPECT_EQ(report.sizesVector[BLOCK_SIZE_STAMP], 5200229.0);
  EXPECT_EQ(engine.sizesVector(), report.sizesVector);
}

TEST_F(EngineProtocol, ThreeInputsCarryTheLongitudes) {
  module.inputPorts = 3;
  std::vector<double> last;
  const RunReport report =
      engine.run({{{1.0, 2.0}, {3.0, 4.0}, {5.0, 6.0}}},
                 [&](std::uint64_t, const std::vector<double>& out) { last = out; });
  EXPECT_FALSE(report.failed);
  // For the first element, 1 + 1000 x 3 + 10^6 x 5 = 5003001.
  EXPECT_EQ(last, (std::vector<double>{5003001.0, 6004002.0}));
}

TEST_F(EngineProtocol, WarningsStayInTheCallersSession) {
  engine.run(threeSteps);
  const std::vector<std::string> expected = {"outputs 2", "outputs 1", "outputs 3"};
  EXPECT_EQ(session.warnings(), expected);
}

// One way for a run to stop. failAtCall and errorAtCall count calls as FakeModule does, and flags
// lists the calls expected, including the terminate call that follows a failure.
struct StopCase {
  const char* label;
  int failAtCall;
  int errorAtCall;
  std::vector<double> flags;  // calls the module sees
  std::uint64_t stepsCompleted;
  const char* errorText;
};

// Without a failure, call 0 is sizes, 1 sample times, 2 start, 3 to 5 outputs and 6 terminate.
// Failing at call 4 is therefore the second step: one step is complete, the third is never tried,
// and terminate comes next. When terminate itself fails it is not repeated, and all three steps
// still count.
const StopCase kStops[] = {
    {"sizes call leaves a status", 0, -1, {kSizesFlag, 107}, 0, kFailureStatus},
    {"sizes call ends in mexErrMsgTxt", -1, 0, {kSizesFlag, 107}, 0, kErrorText},
    {"sample times fail", 1, -1, {kSizesFlag, 101, 107}, 0, kFailureStatus},
    {"start fails", 2, -1, {kSizesFlag, 101, 117, 107}, 0, kFailureStatus},
    {"start ends in mexErrMsgTxt", -1, 2, {kSizesFlag, 101, 117, 107}, 0, kErrorText},
    {"second outputs call fails", 4, -1, {kSizesFlag, 101, 117, 104, 104, 107}, 1, kFailureStatus},
    {"terminate fails", 6, -1, {kSizesFlag, 101, 117, 104, 104, 104, 107}, 3, kFailureStatus},
};

TEST_F(EngineProtocol, StopsAtTheFirstFailureAndStillTerminates) {
  for (const StopCase& c : kStops) {
    SCOPED_TRACE(c.label);
    FakeModule fresh;
    fresh.failAtCall = c.failAtCall;
    fresh.errorAtCall = c.errorAtCall;
    // The member is overwritten in place because fake points at it; this also clears the calls of
    // the previous case.
    module = fresh;
    // Each case gets its own block and engine, so an error status or port records left by one case
    // cannot affect the next.
    HostBlock caseBlock("ellipsofield", std::nullopt, {});
    BlockEngine caseEngine(&fakeEntry, caseBlock);
    int stepsSeen = 0;
    const RunReport report = caseEngine.run(threeSteps, [&](std::uint64_t, const std::vector<double>&) {
      ++stepsSeen;
    });
    EXPECT_TRUE(report.failed);
    EXPECT_EQ(report.errorText, c.errorText);
    EXPECT_EQ(report.stepsCompleted, c.stepsCompleted);
    // The callback runs for completed steps only; the step whose outputs call failed is not
    // reported.
    EXPECT_EQ(stepsSeen, c.stepsCompleted);
    EXPECT_EQ(flagsOf(module.calls), c.flags);
  }
}

// Step indices and the count of steps go past 2^31 and 2^32 as a long run's do, without that
// many steps: the run starts at a late step.
TEST_F(EngineProtocol, StepsCountPastThirtyTwoBits) {
  for (const std::uint64_t first :
       {std::uint64_t{0x7FFFFFFE}, std::uint64_t{0xFFFFFFFF}, std::uint64_t{1} << 62}) {
    SCOPED_TRACE(first);
    HostBlock caseBlock{"ellipsofield", std::string("m/g"), {}};
    BlockEngine caseEngine{&fakeEntry, caseBlock};
    caseEngine.startAtStep(first);
    std::vector<std::uint64_t> seen;
    const RunReport report =
        caseEngine.run(threeSteps, [&](std::uint64_t step, const std::vector<double>&) {
          seen.push_back(step);
        });
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{first, first + 1, first + 2}));
    // The count includes the steps before the starting point: from 0x7FFFFFFE it ends at
    // 0x80000001, although three steps were run.
    EXPECT_EQ(report.stepsCompleted, first + 3);
  }
}

TEST_F(EngineProtocol, SizesCallEndingInErrorKeepsNoVector) {
  module.errorAtCall = 0;
  // The result is empty on success and holds the error text on failure.
  const std::optional<std::string> failure = engine.sizesCall();
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(*failure, kErrorText);
  EXPECT_TRUE(engine.sizesVector().empty());
}

TEST_F(EngineProtocol, EngineCallPassesTheFlag) {
  // A single engine call works outside a run and without a sizes call before it, so the module
  // sees exactly one call.
  engine.engineCall(standin::kCheckParametersFlag);
  ASSERT_EQ(module.calls.size(), 1u);
  EXPECT_EQ(module.calls[0].flag, 112.0);
  EXPECT_EQ(module.calls[0].leftRecord, block.record());
}

}  // namespace

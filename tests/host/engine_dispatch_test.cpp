// Engine calls: which callback each flag reaches, with what, and what is reported otherwise.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "host/engine_dispatch.h"
#include "host/mex_function.h"
#include "platform/block_engine.h"
#include "platform/host_arrays.h"
#include "platform/host_block.h"
#include "tests/support/block_messages.h"
#include "tests/support/dialog_settings.h"
#include "tests/support/stated_value.h"

namespace {

using ellipsofield::testing::kInvalidEngineFlag;
// The five proposed values differ from one another and from the zero defaults of Call, so a
// dropped or swapped argument changes at least one recorded field. 0.25 and 0.125 are exact in
// binary, which lets the test compare them with plain equality.
constexpr std::int32_t kPort = 3;
constexpr std::int32_t kProposedValue = 11;
constexpr std::int32_t kProposedDimensions = 22;
constexpr double kProposedSampleTime = 0.25;
constexpr double kProposedOffset = 0.125;

// What one callback received; the fields a callback has no argument for stay 0.
struct Call {
  // The slot's name, with "direct " in front when one of the kRecordingDirect callbacks ran
  // instead of a slot.
  std::string name;
  // The recording lambdas fill these fields by position, so reordering them means changing every
  // brace list below.
  std::int32_t port = 0;
  std::int32_t value = 0;
  double sampleTime = 0.0;
  double offset = 0.0;
  std::int32_t tid = 0;
};

// The recording callbacks capture nothing, so they can leave their results only in a global. Each
// test clears it before it dispatches, or calls from an earlier case would be counted again.
std::vector<Call> gCalls;

void recordCall(Call call) { gCalls.push_back(std::move(call)); }

// Every slot of both tables records its own name, so a call through the wrong slot shows.
void fillEverySlot(BlockInstance& S) {
  // A reference into the record, so the assignments below fill the caller's own table.
  BlockMethodSlots& m = S.methods;
  m.mdlDeclareSizes = [](BlockInstance*) { recordCall({"mdlDeclareSizes"}); };
  // Flags 115 and 126 both end in this slot. The recorded value tells them apart: 11 for the width
  // of 115, 22 for the dimensions of 126.
  m.mdlSetInputPortWidth = [](BlockInstance*, std::int32_t port, std::int32_t value) {
    recordCall({"mdlSetInputPortWidth", port, value});
  };
  m.mdlSetOutputPortWidth = [](BlockInstance*, std::int32_t port, std::int32_t value) {
    recordCall({"mdlSetOutputPortWidth", port, value});
  };
  m.mdlSetInputPortDataType = [](BlockInstance*, std::int32_t port, std::int32_t value) {
    recordCall({"mdlSetInputPortDataType", port, value});
  };
  m.mdlSetOutputPortDataType = [](BlockInstance*, std::int32_t port, std::int32_t value) {
    recordCall({"mdlSetOutputPortDataType", port, value});
  };
  m.mdlDeclareSampleTimes = [](BlockInstance*) { recordCall({"mdlDeclareSampleTimes"}); };
  // The literal 0 stands in for the value field, so that the period and offset land in sampleTime
  // and offset.
  m.mdlSetInputPortSampleTime = [](BlockInstance*, std::int32_t port, double t, double o) {
    recordCall({"mdlSetInputPortSampleTime", port, 0, t, o});
  };
  m.mdlSetOutputPortSampleTime = [](BlockInstance*, std::int32_t port, double t, double o) {
    recordCall({"mdlSetOutputPortSampleTime", port, 0, t, o});
  };
  m.mdlSetWorkWidths = [](BlockInstance*) { recordCall({"mdlSetWorkWidths"}); };
  // For flag 117 this slot only has to be present: the call that must be recorded is "direct
  // mdlStart", and a plain "mdlStart" would fail the row.
  m.mdlStart = [](BlockInstance*) { recordCall({"mdlStart"}); };
  m.mdlCheckParameters = [](BlockInstance*) { recordCall({"mdlCheckParameters"}); };
  // Flag 103 has to report an error even with this slot filled, so a recorded call from here means
  // the dispatcher ran something it must not. The same holds for mdlZeroCrossings and flag 108.
  m.mdlGetTimeOfNextVarHit = [](BlockInstance*) { recordCall({"mdlGetTimeOfNextVarHit"}); };
  m.mdlComputeOutputs = [](BlockInstance*, std::int32_t tid) {
    recordCall({"mdlComputeOutputs", 0, 0, 0.0, 0.0, tid});
  };
  m.mdlZeroCrossings = [](BlockInstance*) { recordCall({"mdlZeroCrossings"}); };
  m.mdlReleaseData = [](BlockInstance*) { recordCall({"mdlReleaseData"}); };
  m.mdlSetInputPortComplexSignal = [](BlockInstance*, std::int32_t port, std::int32_t value) {
    recordCall({"mdlSetInputPortComplexSignal", port, value});
  };
  m.mdlSetOutputPortComplexSignal = [](BlockInstance*, std::int32_t port, std::int32_t value) {
    recordCall({"mdlSetOutputPortComplexSignal", port, value});
  };
  // The second table holds the slots behind flags 128, 131, 132 and 133.
  BlockExtraMethodSlots& x = S.extraMethods;
  x.mdlSetInputPortFrameData = [](BlockInstance*, std::int32_t port, std::int32_t value) {
    recordCall({"mdlSetInputPortFrameData", port, value});
  };
  x.mdlSetDefaultPortDimensionInfo = [](BlockInstance*) {
    recordCall({"mdlSetDefaultPortDimensionInfo"});
  };
  x.mdlSetDefaultPortDataTypes = [](BlockInstance*) { recordCall({"mdlSetDefaultPortDataTypes"}); };
  x.mdlSetDefaultPortComplexSignals = [](BlockInstance*) {
    recordCall({"mdlSetDefaultPortComplexSignals"});
  };
}

// Stand-ins for the block's own callbacks, named apart from the slots they share a name with.
const ellipsofield::DirectCallbacks kRecordingDirect = {
    [](BlockInstance*) { recordCall({"direct mdlDeclareSampleTimes"}); },
    [](BlockInstance*, std::int32_t tid) {
      // Four zeros skip port, value, sampleTime and offset, so the task id reaches the last field.
      recordCall({"direct mdlComputeOutputs", 0, 0, 0.0, 0.0, tid});
    },
    [](BlockInstance*) { recordCall({"direct mdlReleaseData"}); },
    [](BlockInstance*) { recordCall({"direct mdlStart"}); }};

// A record as the host leaves it for an engine call: port 3 in sizes entry 4 and distinct
// proposed values, so each callback's arguments can be told apart.
BlockInstance engineRecord(bool slotsFilled, bool dimensionInfo) {
  // Value initialisation leaves the slots null, which is what the rows marked kEmpty depend on,
  // and the error status null, which the rows without a status check.
  BlockInstance S{};
  if (slotsFilled) fillEverySlot(S);
  S.sizes[BLOCK_SIZE_PORT_INDEX] = kPort;
  // The two words differ in bit 0 alone; bit 11 is set in both, so the outcome of a row cannot
  // hinge on it.
  S.sizes[BLOCK_SIZE_FLAGS] = dimensionInfo ? 0x801 : 0x800;
  // Filled by position: value, dimensions, sample time, offset. A dispatcher that handed the first
  // entry to flag 126 would deliver 11 where 22 is expected.
  S.callArguments = {kProposedValue, kProposedDimensions, kProposedSampleTime, kProposedOffset};
  return S;
}

// Record means that port, value and times must all stay 0. The others expect port 3 together with
// 11, with 22, or with the pair 0.25 and 0.125.
enum class Received { Record, PortValue, PortDimensions, PortSampleTime };

// Each row sets exactly one of call and status: either a callback runs and the status stays null,
// or nothing runs and the status holds the text. The received field is read only when a callback
// is expected, so the refusing rows simply carry kS.
struct Case {
  const char* label;
  std::int32_t flag;
  bool slotsFilled;
  bool dimensionInfo;  // bit 0 of the flags word
  const char* call;    // the one callback that must run, or null
  Received received;   // what it must be given besides the record
  const char* status;  // the error status afterwards, or null
};

// Names for the two adjacent bool columns, which as bare true and false could be swapped in a row
// without the compiler noticing.
constexpr bool kFilled = true;
constexpr bool kEmpty = false;
constexpr bool kBit0 = true;
constexpr bool kNoBit0 = false;
constexpr Received kS = Received::Record;
constexpr Received kValue = Received::PortValue;
constexpr Received kDims = Received::PortDimensions;
constexpr Received kTime = Received::PortSampleTime;

// This text and the next are used twice: for the dispatcher's answer to flags 103 and 108, and for
// the stubs the block installs in those slots. Both sources must therefore use the same words.
const char* const kVarHit =
    "To have a variable sample time, you must define MDL_GET_TIME_OF_NEXT_VAR_HIT and add a "
    "mdlGetTimeOfNextVarHit routine";
const char* const kZeroCrossings =
    "To have nonsampled zero crossings, you must define MDL_ZERO_CROSSINGS and have a "
    "mdlZeroCrossings routine";

// The rows follow a few patterns. 101, 104 and 107 run the direct callback whether or not the slot
// is filled, while 103 and 108 always report. 117 runs the direct start, but only if the slot is
// filled. 115 and 116 need bit 0 clear, 126 and 127 need it set, and each pair shares the two
// width slots. The remaining known flags depend on their slot alone. A new flag needs a filled and
// an empty row, and its entry among the invalid flags removed.
const Case kCases[] = {
    {"101 filled", 101, kFilled, kNoBit0, "direct mdlDeclareSampleTimes", kS, nullptr},
    {"101 empty", 101, kEmpty, kNoBit0, "direct mdlDeclareSampleTimes", kS, nullptr},
    {"103 filled", 103, kFilled, kNoBit0, nullptr, kS, kVarHit},
    {"103 empty", 103, kEmpty, kNoBit0, nullptr, kS, kVarHit},
    {"104 filled", 104, kFilled, kNoBit0, "direct mdlComputeOutputs", kS, nullptr},
    {"104 empty", 104, kEmpty, kNoBit0, "direct mdlComputeOutputs", kS, nullptr},
    {"107 filled", 107, kFilled, kNoBit0, "direct mdlReleaseData", kS, nullptr},
    {"107 empty", 107, kEmpty, kNoBit0, "direct mdlReleaseData", kS, nullptr},
    {"108 filled", 108, kFilled, kNoBit0, nullptr, kS, kZeroCrossings},
    {"108 empty", 108, kEmpty, kNoBit0, nullptr, kS, kZeroCrossings},
    {"111 filled", 111, kFilled, kNoBit0, "mdlSetWorkWidths", kS, nullptr},
    {"111 empty", 111, kEmpty, kNoBit0, nullptr, kS, "Unexpected call to mdlSetWorkWidths"},
    {"112 filled", 112, kFilled, kNoBit0, "mdlCheckParameters", kS, nullptr},
    {"112 empty", 112, kEmpty, kNoBit0, nullptr, kS, "Unexpected call to mdlCheckParameters"},
    {"113 filled", 113, kFilled, kNoBit0, "mdlSetInputPortDataType", kValue, nullptr},
    {"113 empty", 113, kEmpty, kNoBit0, nullptr, kS, "Unexpected call to mdlSetInputPortDataType"},
    {"114 filled", 114, kFilled, kNoBit0, "mdlSetOutputPortDataType", kValue, nullptr},
    {"114 empty", 114, kEmpty, kNoBit0, nullptr, kS,
     "Unexpected call to mdlSetOutputPortDataType"},
    {"115 filled", 115, kFilled, kNoBit0, "mdlSetInputPortWidth", kValue, nullptr},
    {"115 filled, bit 0 set", 115, kFilled, kBit0, nullptr, kS,
     "Unexpected call to mdlSetInputPortWidth"},
    {"115 empty", 115, kEmpty, kNoBit0, nullptr, kS, "Unexpected call to mdlSetInputPortWidth"},
    {"116 filled", 116, kFilled, kNoBit0, "mdlSetOutputPortWidth", kValue, nullptr},
    {"116 filled, bit 0 set", 116, kFilled, kBit0, nullptr, kS,
     "Unexpected call to mdlSetOutputPortWidth"},
    {"116 empty", 116, kEmpty, kNoBit0, nullptr, kS, "Unexpected call to mdlSetOutputPortWidth"},
    {"117 filled runs the block's own start", 117, kFilled, kNoBit0, "direct mdlStart", kS,
     nullptr},
    {"117 empty", 117, kEmpty, kNoBit0, nullptr, kS, "Unexpected call to mdlStart"},
    {"120 filled", 120, kFilled, kNoBit0, "mdlSetInputPortComplexSignal", kValue, nullptr},
    {"120 empty", 120, kEmpty, kNoBit0, nullptr, kS,
     "Unexpected call to mdlSetInputPortComplexSignal"},
    {"121 filled", 121, kFilled, kNoBit0, "mdlSetOutputPortComplexSignal", kValue, nullptr},
    {"121 empty", 121, kEmpty, kNoBit0, nullptr, kS,
     "Unexpected call to mdlSetOutputPortComplexSignal"},
    {"122 filled", 122, kFilled, kNoBit0, "mdlSetInputPortSampleTime", kTime, nullptr},
    {"122 empty", 122, kEmpty, kNoBit0, nullptr, kS,
     "Unexpected call to mdlSetInputPortSampleTime"},
    {"123 filled", 123, kFilled, kNoBit0, "mdlSetOutputPortSampleTime", kTime, nullptr},
    {"123 empty", 123, kEmpty, kNoBit0, nullptr, kS,
     "Unexpected call to mdlSetOutputPortSampleTime"},
    {"126 filled, bit 0 set", 126, kFilled, kBit0, "mdlSetInputPortWidth", kDims, nullptr},
    {"126 filled, bit 0 clear", 126, kFilled, kNoBit0, nullptr, kS,
     "Unexpected call to mdlSetInputPortDimensionInfo"},
    {"126 empty, bit 0 set", 126, kEmpty, kBit0, nullptr, kS,
     "Unexpected call to mdlSetInputPortDimensionInfo"},
    {"127 filled, bit 0 set", 127, kFilled, kBit0, "mdlSetOutputPortWidth", kDims, nullptr},
    {"127 filled, bit 0 clear", 127, kFilled, kNoBit0, nullptr, kS,
     "Unexpected call to mdlSetOutputPortDimensionInfo"},
    {"127 empty, bit 0 set", 127, kEmpty, kBit0, nullptr, kS,
     "Unexpected call to mdlSetOutputPortDimensionInfo"},
    {"128 filled", 128, kFilled, kNoBit0, "mdlSetInputPortFrameData", kValue, nullptr},
    {"128 empty", 128, kEmpty, kNoBit0, nullptr, kS, "Unexpected call to mdlSetInputPortFrameData"},
    {"131 filled", 131, kFilled, kNoBit0, "mdlSetDefaultPortDimensionInfo", kS, nullptr},
    {"131 empty", 131, kEmpty, kNoBit0, nullptr, kS,
     "Unexpected call to mdlSetDefaultPortDimensionInfo"},
    {"132 filled", 132, kFilled, kNoBit0, "mdlSetDefaultPortDataTypes", kS, nullptr},
    {"132 empty", 132, kEmpty, kNoBit0, nullptr, kS,
     "Unexpected call to mdlSetDefaultPortDataTypes"},
    {"133 filled", 133, kFilled, kNoBit0, "mdlSetDefaultPortComplexSignals", kS, nullptr},
    {"133 empty", 133, kEmpty, kNoBit0, nullptr, kS,
     "Unexpected call to mdlSetDefaultPortComplexSignals"},
    // Flags of no row, with every slot filled so that none of them can be reached by mistake.
    {"0", 0, kFilled, kNoBit0, nullptr, kS, kInvalidEngineFlag},
    {"100", 100, kFilled, kNoBit0, nullptr, kS, kInvalidEngineFlag},
    {"102", 102, kFilled, kNoBit0, nullptr, kS, kInvalidEngineFlag},
    {"105", 105, kFilled, kNoBit0, nullptr, kS, kInvalidEngineFlag},
    {"106", 106, kFilled, kNoBit0, nullptr, kS, kInvalidEngineFlag},
    {"109", 109, kFilled, kNoBit0, nullptr, kS, kInvalidEngineFlag},
    {"110", 110, kFilled, kNoBit0, nullptr, kS, kInvalidEngineFlag},
    {"118", 118, kFilled, kNoBit0, nullptr, kS, kInvalidEngineFlag},
    {"119", 119, kFilled, kNoBit0, nullptr, kS, kInvalidEngineFlag},
    {"124", 124, kFilled, kNoBit0, nullptr, kS, kInvalidEngineFlag},
    {"125", 125, kFilled, kNoBit0, nullptr, kS, kInvalidEngineFlag},
    {"129", 129, kFilled, kNoBit0, nullptr, kS, kInvalidEngineFlag},
    {"130", 130, kFilled, kNoBit0, nullptr, kS, kInvalidEngineFlag},
    {"134", 134, kFilled, kNoBit0, nullptr, kS, kInvalidEngineFlag},
    {"200", 200, kFilled, kNoBit0, nullptr, kS, kInvalidEngineFlag},
    {"-1", -1, kFilled, kNoBit0, nullptr, kS, kInvalidEngineFlag},
    {"int32 min", std::numeric_limits<std::int32_t>::min(), kFilled, kNoBit0, nullptr, kS,
     kInvalidEngineFlag},
    {"int32 max", std::numeric_limits<std::int32_t>::max(), kFilled, kNoBit0, nullptr, kS,
     kInvalidEngineFlag},
};

// Runs each row on a fresh record and checks three things in turn: the status, which callback ran,
// and the arguments it got.
TEST(EngineDispatch, EveryFlagReachesItsRowOnly) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    gCalls.clear();
    // A new record per row keeps an error status set by one row from showing in the next.
    BlockInstance S = engineRecord(c.slotsFilled, c.dimensionInfo);

    ellipsofield::dispatchEngineCall(&S, c.flag, kRecordingDirect);

    if (c.status == nullptr) {
      EXPECT_EQ(S.errorStatus, nullptr);
    } else {
      // ASSERT returns from the test function, so a missing status here ends the remaining rows
      // too, not just this one.
      ASSERT_NE(S.errorStatus, nullptr);
      EXPECT_STREQ(S.errorStatus, c.status);
    }
    if (c.call == nullptr) {
      // The streamed text is evaluated only when the check fails, so front() is never called on an
      // empty vector.
      EXPECT_TRUE(gCalls.empty()) << "ran " << gCalls.front().name;
      // With no call expected there are no arguments to compare, and the code below would read the
      // front of an empty vector.
      continue;
    }
    // Exactly one call: a dispatcher that ran both the slot and the direct callback would record
    // two. The check also guards front() below.
    ASSERT_EQ(gCalls.size(), 1u);
    const Call& call = gCalls.front();
    EXPECT_EQ(call.name, c.call);
    // Starts with every argument at 0, which is already right for Received::Record. Its name stays
    // empty and is not compared; the name was checked against the row above.
    Call expected;
    switch (c.received) {
      case Received::Record:
        break;
      case Received::PortValue:
        // For flag 115 this expects port 3 and value 11, with both times left at 0.
        expected = {"", kPort, kProposedValue};
        break;
      case Received::PortDimensions:
        expected = {"", kPort, kProposedDimensions};
        break;
      case Received::PortSampleTime:
        expected = {"", kPort, 0, kProposedSampleTime, kProposedOffset};
        break;
    }
    EXPECT_EQ(call.port, expected.port);
    EXPECT_EQ(call.value, expected.value);
    EXPECT_EQ(call.sampleTime, expected.sampleTime);
    EXPECT_EQ(call.offset, expected.offset);
    // The port entry is 3 in all these records, so even the outputs callback must be given task 0.
    // The case that passes another id has its own test below.
    EXPECT_EQ(call.tid, 0);
  }
}

// For flag 104 the sizes entry that otherwise names a port carries the task: −2 is handed on as it
// is, and the other entries tried here give task 0.
TEST(EngineDispatch, OutputsGetTheHostTaskIdOnlyForMinusTwo) {
  struct TidCase {
    std::int32_t portEntry;
    std::int32_t tid;
  };
  // −1 sits beside −2 to show that the rule is not a test for negative numbers, and 3 is the port
  // that engineRecord writes by default.
  static const TidCase kTidCases[] = {{-2, -2}, {3, 0}, {-1, 0}, {2, 0}, {0, 0}};
  for (const TidCase& c : kTidCases) {
    SCOPED_TRACE(c.portEntry);
    gCalls.clear();
    BlockInstance S = engineRecord(kFilled, kNoBit0);
    // Must follow engineRecord, which has just written port 3 into the same entry.
    S.sizes[BLOCK_SIZE_PORT_INDEX] = c.portEntry;
    ellipsofield::dispatchEngineCall(&S, 104, kRecordingDirect);
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_EQ(gCalls.front().name, "direct mdlComputeOutputs");
    EXPECT_EQ(gCalls.front().tid, c.tid);
  }
}

// An earlier error stays when the callback that runs does not replace it.
TEST(EngineDispatch, RunningCallbackLeavesTheStatusToTheCallback) {
  gCalls.clear();
  BlockInstance S = engineRecord(kFilled, kNoBit0);
  static const char kEarlier[] = "earlier";
  S.errorStatus = kEarlier;
  // Flag 111 with its slot filled runs a callback that only records the call and leaves the status
  // alone.
  ellipsofield::dispatchEngineCall(&S, 111, kRecordingDirect);
  // Compares pointers, not text: the status must still be the very string set before the call.
  EXPECT_EQ(S.errorStatus, kEarlier);
}

// --- Through mexFunction: how the flag is read, and the block's own callbacks. ---

// One engine call as the host makes it, with `flag` as the fourth right-hand argument.
void engineCallWith(BlockInstance* S, const mxArray* flag, int rightCount = 4) {
  // The record travels as the second left-hand pointer, cast to an array pointer, and goes with
  // the left count of −1 below.
  mxArray* left[2] = {nullptr, reinterpret_cast<mxArray*>(S)};
  const mxArray* right[4] = {nullptr, nullptr, nullptr, flag};
  // The right-hand array keeps four entries even when rightCount is 3, so a callee that ignored
  // the count would still find a valid flag in the last one and fail the "missing argument" case.
  mexFunction(-1, left, rightCount, right);
}

// Uses 101 as the probe because its callback works on a bare record and leaves a visible mark: the
// period goes from 0 to −1.
TEST(EngineFlagArgument, IsReadByItsClassAndTruncated) {
  using standin::ArrayClass;
  struct FlagCase {
    const char* label;
    standin::ArrayPtr flag;
    int rightCount;
    bool names101;
  };
  // Two rows look like 101 but must be refused: the letter e, whose character code is 101, and
  // 4294967397, which would become 101 if only its low 32 bits were kept. By contrast 101.9 loses
  // its fraction and is accepted.
  FlagCase cases[] = {
      {"101", standin::scalar(101.0), 4, true},
      {"101.9 truncated", standin::scalar(101.9), 4, true},
      {"first element of a row", standin::row({101.0, 104.0}), 4, true},
      {"real part of a complex flag", standin::complexScalar(101.0, 7.0), 4, true},
      {"int16", standin::numericRow(ArrayClass::Int16, {101.0}), 4, true},
      {"uint8", standin::numericRow(ArrayClass::Uint8, {101.0}), 4, true},
      {"single", standin::numericRow(ArrayClass::Single, {101.0}), 4, true},
      {"text whose code is 101", standin::text("e"), 4, false},
      {"empty", standin::emptyArray(), 4, false},
      {"NaN", standin::scalar(std::nan("")), 4, false},
      {"2^32 + 101 does not wrap", standin::scalar(4294967397.0), 4, false},
      {"missing argument", standin::scalar(101.0), 3, false},
      {"null argument", nullptr, 4, false},
  };
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(c.label);
    // No slot is filled here, which is enough for flag 101 since its row runs the direct callback
    // without looking at the slot.
    BlockInstance S{};
    engineCallWith(&S, c.flag.get(), c.rightCount);
    if (c.names101) {
      EXPECT_EQ(S.errorStatus, nullptr);
      EXPECT_EQ(S.sampleTimes[0].period, -1.0);
      EXPECT_EQ(S.sampleTimes[0].offset, 0.0);
    } else {
      ASSERT_NE(S.errorStatus, nullptr);
      EXPECT_STREQ(S.errorStatus, kInvalidEngineFlag);
      // The period is still the initial 0, so the sample time callback did not run before the
      // error was reported.
      EXPECT_EQ(S.sampleTimes[0].period, 0.0);
    }
  }
}

// The flag is a valid 101 in both calls, so the absent record is the only reason to do nothing.
// The first call has no left-hand array at all and passes by returning; the second has one whose
// record entry is null.
TEST(EngineFlagArgument, NoRecordMeansNothingIsTouched) {
  const standin::ArrayPtr flag = standin::scalar(101.0);
  const mxArray* right[4] = {nullptr, nullptr, nullptr, flag.get()};
  mexFunction(-1, nullptr, 4, right);
  mxArray* left[2] = {nullptr, nullptr};
  mexFunction(-1, left, 4, right);
  // Both entries stay null, so no result array was put in the first one either.
  EXPECT_EQ(left[0], nullptr);
  EXPECT_EQ(left[1], nullptr);
}

// The block's own callbacks behind the direct rows, on a record the sizes call prepared.
class DirectRows : public ::testing::Test {
 protected:
  DirectRows()
      : block_("ellipsofield", "model/gravity", ellipsofield::testing::parameterArrays({})) {}

  void SetUp() override {
    // A fatal failure in SetUp skips the test body, so no test runs on a record that the sizes
    // call refused. TearDown still runs.
    ASSERT_FALSE(standin::BlockEngine(mexFunction, block_).sizesCall().has_value());
  }
  // Releases whatever a test started, even one that stopped at a failed assertion. It also runs
  // when nothing was started or when the test has already terminated the block, so flag 107 has to
  // accept a record with null user data.
  void TearDown() override { call(107.0); }

  void call(double flag) {
    // A named owner keeps the flag array alive until the engine call has returned, since only its
    // raw pointer is passed on.
    const standin::ArrayPtr argument = standin::scalar(flag);
    engineCallWith(block_.record(), argument.get());
  }

  // Declared before block_, so it is constructed first and destroyed last; the block and its
  // parameter arrays live entirely within the session.
  standin::HostSession session_;
  standin::HostBlock block_;
};

// Walks one record through sample times, start, outputs and terminate. Start has to come before
// outputs, which here run on the user data it leaves, and terminate empties that again.
TEST_F(DirectRows, LifeOfTheBlock) {
  BlockInstance* S = block_.record();
  call(101.0);
  EXPECT_EQ(S->sampleTimes[0].period, -1.0);
  EXPECT_EQ(S->sampleTimes[0].offset, 0.0);

  call(117.0);
  ASSERT_EQ(block_.errorStatus(), nullptr);
  EXPECT_NE(S->userData, nullptr);

  // The signals are connected only now, because neither the sample times call nor start needed
  // them.
  block_.connectInput(0, {0.0});
  block_.connectInput(1, {0.0});
  block_.connectOutput(1, -1.0);
  // 104.9 must be cut to 104. Rounding would give 105, which belongs to no row and would set the
  // invalid flag error.
  call(104.9);
  EXPECT_EQ(block_.errorStatus(), nullptr);
  EXPECT_EQ(block_.output().at(0), ellipsofield::testing::kEquatorialGravity);

  call(107.0);
  EXPECT_EQ(S->userData, nullptr);
}

TEST_F(DirectRows, StartNeedsTheHostToHaveFilledItsSlot) {
  BlockInstance* S = block_.record();
  // Cleared after SetUp, so the missing slot is the only difference from a start that succeeds.
  S->methods.mdlStart = nullptr;
  call(117.0);
  ASSERT_NE(block_.errorStatus(), nullptr);
  EXPECT_STREQ(block_.errorStatus(), "Unexpected call to mdlStart");
  // The direct start did not run either: it would have left user data behind.
  EXPECT_EQ(S->userData, nullptr);
}

TEST_F(DirectRows, ParameterCheckRunsTheInstalledSlot) {
  // Changed after the sizes call had accepted the default settings, so the message below can come
  // only from the check that flag 112 runs. The value 4 is the first whole number above the three
  // methods the message allows.
  block_.setParameter(0, standin::scalar(4.0));
  call(112.0);
  ASSERT_NE(block_.errorStatus(), nullptr);
  EXPECT_STREQ(block_.errorStatus(),
               "Method must be Taylor Series (1), Close Approximate (2), or Exact (3)");
}

// The stubs are called straight from their slots, because flags 103 and 108 report without running
// them and so could not show what the slots hold.
TEST_F(DirectRows, StubsInstalledInTheirSlotsReport) {
  BlockInstance* S = block_.record();
  ASSERT_NE(S->methods.mdlZeroCrossings, nullptr);
  S->methods.mdlZeroCrossings(S);
  EXPECT_STREQ(block_.errorStatus(), kZeroCrossings);
  ASSERT_NE(S->methods.mdlGetTimeOfNextVarHit, nullptr);
  S->methods.mdlGetTimeOfNextVarHit(S);
  // The status still held the zero crossings text when this stub ran, so the check also shows that
  // the stub replaces an earlier error.
  EXPECT_STREQ(block_.errorStatus(), kVarHit);
}

}  // namespace

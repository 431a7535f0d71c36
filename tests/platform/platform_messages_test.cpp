// mexErrMsgTxt ends the module's call: the code after it never runs, the module's frames unwind
// and the text arrives where the host made the call.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/block_engine.h"
#include "platform/host_arrays.h"
#include "platform/host_messages.h"

namespace {

// What the fake entries below saw; one test at a time runs them.
struct Trace {
  bool reachedAfterError = false;
  bool frameUnwound = false;
  int leftCount = 0;
  int rightCount = 0;
  const char* errorText = nullptr;  // what failingEntry ends its call with
};
// A module entry is a plain function pointer with a fixed signature and no context argument, so
// the fakes can only report through a global.
Trace trace;

// The destructor runs only when the stack is really unwound, so a jump that skipped destructors
// would leave frameUnwound false.
struct UnwindWitness {
  ~UnwindWitness() { trace.frameUnwound = true; }
};

void failDeepInside(const char* text) {
  UnwindWitness witness;
  mexErrMsgTxt(text);
  trace.reachedAfterError = true;  // mexErrMsgTxt must not return here
}

void failingEntry(int leftCount, mxArray* leftArgs[], int rightCount, const mxArray*[]) {
  trace.leftCount = leftCount;
  trace.rightCount = rightCount;
  failDeepInside(trace.errorText);
  // If this line ran, left[0] would no longer be null, which gives the test a second sign besides
  // the flag.
  leftArgs[0] = mxCreateDoubleMatrix(1, 1, 0);
  trace.reachedAfterError = true;
}

void succeedingEntry(int leftCount, mxArray* leftArgs[], int rightCount, const mxArray*[]) {
  trace.leftCount = leftCount;
  trace.rightCount = rightCount;
  // release() gives up ownership, so the array outlives this call and the caller must wrap left[0]
  // in an ArrayPtr again.
  leftArgs[0] = standin::scalar(42.0).release();
}

void throwingEntry(int, mxArray*[], int, const mxArray*[]) { throw std::logic_error("bug"); }

class ErrorCall : public ::testing::Test {
 protected:
  // Clears the flags, counts and errorText left by the test before, so an errorText that a test
  // does not set is null.
  void SetUp() override { trace = Trace{}; }
};

TEST_F(ErrorCall, TextArrivesAtTheCallSiteAndNothingAfterRuns) {
  trace.errorText = "Parameter 3 is bad";
  standin::ArrayPtr flag = standin::scalar(0.0);
  const mxArray* right[] = {flag.get()};
  mxArray* left[1] = {nullptr};

  const std::optional<std::string> result = standin::callModule(&failingEntry, 1, left, 1, right);

  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, "Parameter 3 is bad");
  EXPECT_FALSE(trace.reachedAfterError);
  EXPECT_TRUE(trace.frameUnwound);
  EXPECT_EQ(left[0], nullptr);
  EXPECT_EQ(trace.leftCount, 1);
  EXPECT_EQ(trace.rightCount, 1);
}

TEST_F(ErrorCall, NullTextArrivesEmpty) {
  mxArray* left[1] = {nullptr};
  // errorText is still null from SetUp, so failingEntry passes a null pointer to mexErrMsgTxt.
  const std::optional<std::string> result = standin::callModule(&failingEntry, 0, left, 0, nullptr);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, "");
  EXPECT_FALSE(trace.reachedAfterError);
}

TEST_F(ErrorCall, ThrowsHostErrorOutsideACall) {
  // With no callModule around it to turn the error into text, the exception itself reaches the
  // test.
  EXPECT_THROW(failDeepInside("direct"), standin::HostError);
  EXPECT_FALSE(trace.reachedAfterError);
}

TEST_F(ErrorCall, CallThatReturnsGivesNoTextAndKeepsItsResult) {
  mxArray* left[1] = {nullptr};
  EXPECT_EQ(standin::callModule(&succeedingEntry, 1, left, 0, nullptr), std::nullopt);
  standin::ArrayPtr result(left[0]);
  EXPECT_EQ(mxGetScalar(result.get()), 42.0);
}

TEST_F(ErrorCall, OtherExceptionsAreNotTakenForHostErrors) {
  // callModule must let this pass: returned as text, a bug in an entry would look like a message
  // the module meant to give.
  EXPECT_THROW(standin::callModule(&throwingEntry, 0, nullptr, 0, nullptr), std::logic_error);
}

}  // namespace

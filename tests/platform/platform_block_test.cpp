// The host's block record: what it holds when made, the port-count operations, and how signals
// are connected.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/host_block.h"

namespace {

using standin::ArrayPtr;
using standin::ElementLayout;
using standin::HostBlock;

// The three values differ, two numbers and a text, so a parameter that lands at the wrong index
// shows.
std::vector<ArrayPtr> threeParameters() {
  std::vector<ArrayPtr> parameters;
  parameters.push_back(standin::scalar(1.0));
  parameters.push_back(standin::scalar(2.0));
  parameters.push_back(standin::text("x"));
  return parameters;
}

TEST(HostBlockRecord, HoldsNamesParametersAndZeroedWords) {
  std::vector<ArrayPtr> parameters = threeParameters();
  // Taken before the vector is moved into the block, because the vector must not be read
  // afterwards. The record has to hold this same pointer, which shows that it refers to the array
  // handed over and not to a copy.
  const mxArray* second = parameters[1].get();
  HostBlock block("ellipsofield", std::string("model/Gravity"), std::move(parameters));
  const BlockInstance* S = block.record();

  EXPECT_STREQ(S->modelName, "ellipsofield");
  EXPECT_STREQ(S->blockPath, "model/Gravity");
  ASSERT_EQ(S->paramCount, 3);
  EXPECT_EQ(S->params[1], second);
  EXPECT_EQ(mxGetScalar(S->params[0]), 1.0);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(S->paramAttributes[k], 0u) << "parameter " << k;
  EXPECT_EQ(S->errorStatus, nullptr);
  EXPECT_EQ(S->userData, nullptr);
  EXPECT_EQ(S->inputPortCount, 0);
  EXPECT_EQ(S->inputPorts, nullptr);
  EXPECT_EQ(S->outputPorts, nullptr);
  EXPECT_EQ(S->methods.mdlStart, nullptr);
  // All entries start at 0, so a non-zero entry found later was put there by the block or by a
  // port-count call.
  for (int i = 0; i < BLOCK_SIZES_COUNT; ++i) EXPECT_EQ(S->sizes[i], 0) << "entry " << i;
}

TEST(HostBlockRecord, NoPathAndNoParameters) {
  HostBlock block("ellipsofield", std::nullopt, {});
  EXPECT_EQ(block.record()->blockPath, nullptr);
  EXPECT_EQ(block.record()->paramCount, 0);
  // With no parameters both lists are null, so a block has to look at paramCount before it indexes
  // either of them.
  EXPECT_EQ(block.record()->params, nullptr);
  EXPECT_EQ(block.record()->paramAttributes, nullptr);
}

TEST(HostBlockRecord, ParameterEditsReachTheRecord) {
  HostBlock block("ellipsofield", std::nullopt, threeParameters());
  // Index 2 held the text, so reading 9.5 through the record proves the replacement took effect
  // there as well as in the host's own list.
  block.setParameter(2, standin::scalar(9.5));
  EXPECT_EQ(mxGetScalar(block.record()->params[2]), 9.5);
  // The accessor returns a reference to the word the record points at, so edits are seen from both
  // sides, as the next two steps show in each direction.
  block.parameterAttributes(1) = 6u;
  EXPECT_EQ(block.record()->paramAttributes[1], 6u);
  block.record()->paramAttributes[0] = 1u;  // the block writes through the record
  EXPECT_EQ(block.parameterAttributes(0), 1u);
  // Valid indices are 0 to 2, so 3 is the first one past the end and -1 the first one before the
  // start.
  EXPECT_THROW(block.setParameter(3, standin::scalar(0.0)), std::out_of_range);
  EXPECT_THROW(block.parameterAttributes(-1), std::out_of_range);
}

TEST(HostBlockRecord, ErrorStatusIsReadAndCleared) {
  HostBlock block("ellipsofield", std::nullopt, {});
  static const char kText[] = "bad";
  block.record()->errorStatus = kText;
  // This compares addresses, not characters. The host hands back the block's own pointer, so the
  // text must outlive its use; here it is static.
  EXPECT_EQ(block.errorStatus(), kText);
  block.clearErrorStatus();
  EXPECT_EQ(block.errorStatus(), nullptr);
}

class HostPortCount : public ::testing::Test {
 protected:
  HostBlock block{"ellipsofield", std::nullopt, {}};
  // Members are initialised in declaration order, so block has to stay above S.
  BlockInstance* S = block.record();
};

TEST_F(HostPortCount, InputCountMakesZeroedRecordsAndSetsTheFlagBit) {
  // A bit that is already set must survive: 0x800 combined with 2 gives 0x802, whereas a plain
  // assignment would leave 2.
  S->sizes[BLOCK_SIZE_FLAGS] = 0x800;
  // The operation is a function pointer inside the record and takes the record as its first
  // argument. It returns 1 when the count is accepted and 0 when it is refused.
  ASSERT_EQ(S->setInputPortCount(S, 3), 1);
  EXPECT_EQ(S->sizes[BLOCK_SIZE_FLAGS], 0x802);
  EXPECT_EQ(S->sizes[BLOCK_SIZE_INPUT_PORTS], 3);
  EXPECT_EQ(S->sizes[BLOCK_SIZE_OUTPUT_PORTS], 0);
  ASSERT_EQ(S->inputPortCount, 3);
  ASSERT_NE(S->inputPorts, nullptr);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const BlockInputPort& port = S->inputPorts[k];
    EXPECT_EQ(port.width, 0);
    EXPECT_EQ(port.dataTypeId, 0);
    EXPECT_EQ(port.directFeedthrough, 0);
    EXPECT_EQ(port.attributes, 0u);
    EXPECT_EQ(port.elements, nullptr);
  }
}

TEST_F(HostPortCount, OutputCountGoesToItsOwnEntry) {
  ASSERT_EQ(S->setOutputPortCount(S, 1), 1);
  EXPECT_EQ(S->sizes[BLOCK_SIZE_OUTPUT_PORTS], 1);
  EXPECT_EQ(S->sizes[BLOCK_SIZE_INPUT_PORTS], 0);
  // Declaring outputs sets the same flag bit as declaring inputs, so the bit does not tell which
  // of the two was declared.
  EXPECT_EQ(S->sizes[BLOCK_SIZE_FLAGS], 2);
  ASSERT_EQ(S->outputPortCount, 1);
  EXPECT_EQ(S->outputPorts[0].width, 0);
  EXPECT_EQ(S->outputPorts[0].signal, nullptr);
}

TEST_F(HostPortCount, NegativeCountChangesNothing) {
  ASSERT_EQ(S->setInputPortCount(S, 2), 1);
  // Width -1 and flags 0x1000 are marks that a successful call would overwrite. Finding them
  // unchanged, along with the same inputPorts address, proves that a refused count neither sets
  // the flag bit nor makes new records.
  S->inputPorts[0].width = -1;
  S->sizes[BLOCK_SIZE_FLAGS] = 0x1000;
  const BlockInputPort* before = S->inputPorts;

  EXPECT_EQ(S->setInputPortCount(S, -1), 0);
  EXPECT_EQ(S->setOutputPortCount(S, -3), 0);
  EXPECT_EQ(S->sizes[BLOCK_SIZE_FLAGS], 0x1000);
  EXPECT_EQ(S->sizes[BLOCK_SIZE_INPUT_PORTS], 2);
  EXPECT_EQ(S->inputPortCount, 2);
  EXPECT_EQ(S->inputPorts, before);
  EXPECT_EQ(S->inputPorts[0].width, -1);
  EXPECT_EQ(S->outputPortCount, 0);
}

TEST_F(HostPortCount, RedeclaringReplacesTheRecords) {
  ASSERT_EQ(S->setInputPortCount(S, 3), 1);
  S->inputPorts[0].width = -1;
  // A second declaration makes fresh zeroed records, so the width of -1 is gone. Port settings
  // must therefore be written after the count is set, and inputPorts read again from the record.
  ASSERT_EQ(S->setInputPortCount(S, 2), 1);
  EXPECT_EQ(S->inputPortCount, 2);
  EXPECT_EQ(S->inputPorts[0].width, 0);
  // Zero is a valid count, unlike a negative one: the call succeeds, the records become null and
  // the flag bit stays set.
  ASSERT_EQ(S->setInputPortCount(S, 0), 1);
  EXPECT_EQ(S->inputPortCount, 0);
  EXPECT_EQ(S->inputPorts, nullptr);
  EXPECT_EQ(S->sizes[BLOCK_SIZE_INPUT_PORTS], 0);
  EXPECT_EQ(S->sizes[BLOCK_SIZE_FLAGS], 2);
}

TEST(HostSignals, ScatteredElementsAreApartAndRight) {
  HostBlock block("ellipsofield", std::nullopt, {});
  const std::vector<double> values = {10.0, 20.0, 30.0, 40.0};
  block.connectInput(0, values);
  const BlockInputPort& port = block.record()->inputPorts[0];
  ASSERT_EQ(port.width, 4);
  ASSERT_NE(port.elements, nullptr);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(*port.elements[i], values[i]);
    // Element 0 has no predecessor, so the distance check starts at the second element.
    if (i > 0) {
      const auto previous = reinterpret_cast<std::uintptr_t>(port.elements[i - 1]);
      const auto here = reinterpret_cast<std::uintptr_t>(port.elements[i]);
      EXPECT_NE(here, previous + sizeof(double)) << "elements must not be contiguous";
    }
  }
  // A block that steps from element 0's address reads a guard, not element 1.
  EXPECT_TRUE(std::isnan(port.elements[0][1]));
}

TEST(HostSignals, ContiguousElementsFollowEachOther) {
  HostBlock block("ellipsofield", std::nullopt, {});
  block.connectInput(0, {1.0, 2.0, 3.0}, ElementLayout::Contiguous);
  const BlockInputPort& port = block.record()->inputPorts[0];
  ASSERT_EQ(port.width, 3);
  // Even when the values lie side by side, each element keeps its own pointer, so code that goes
  // through elements[i] works with both layouts.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(port.elements[i], port.elements[0] + i);
  EXPECT_EQ(port.elements[0][2], 3.0);
}

TEST(HostSignals, ConnectingBeyondTheDeclaredPortsMakesRecords) {
  HostBlock block("ellipsofield", std::nullopt, {});
  BlockInstance* S = block.record();
  ASSERT_EQ(S->setInputPortCount(S, 1), 1);
  S->inputPorts[0].directFeedthrough = 1;
  // One port is declared and index 2 is connected, so the record list grows to three. Port 1 in
  // between exists but has no signal, and its null elements must not be followed.
  block.connectInput(2, {5.0});
  ASSERT_EQ(S->inputPortCount, 3);
  EXPECT_EQ(S->inputPorts[0].directFeedthrough, 1) << "records already there are kept";
  EXPECT_EQ(S->inputPorts[1].elements, nullptr);
  EXPECT_EQ(*S->inputPorts[2].elements[0], 5.0);
  EXPECT_EQ(S->sizes[BLOCK_SIZE_INPUT_PORTS], 1) << "the block's declaration stays";

  block.connectInput(0, {7.0, 8.0});  // reconnecting replaces the signal
  EXPECT_EQ(S->inputPorts[0].width, 2);
  EXPECT_EQ(*S->inputPorts[0].elements[1], 8.0);
  EXPECT_EQ(*S->inputPorts[2].elements[0], 5.0);
  EXPECT_THROW(block.connectInput(-1, {1.0}), std::invalid_argument);
}

TEST(HostSignals, OutputIsFilledAndReadBack) {
  HostBlock block("ellipsofield", std::nullopt, {});
  BlockInstance* S = block.record();
  // This creates the output record without a prior setOutputPortCount. The fill value marks
  // elements that the block has not written yet.
  block.connectOutput(3, -1.5);
  ASSERT_EQ(S->outputPortCount, 1);
  ASSERT_EQ(S->outputPorts[0].width, 3);
  EXPECT_EQ(block.output(), (std::vector<double>{-1.5, -1.5, -1.5}));
  // output() reports the signal as it is at the time of the call, so a write made through the
  // record after connecting shows up.
  S->outputPorts[0].signal[2] = 4.0;  // the block writes the contiguous signal
  EXPECT_EQ(block.output(), (std::vector<double>{-1.5, -1.5, 4.0}));
  EXPECT_THROW(block.connectOutput(-1), std::invalid_argument);
}

}  // namespace

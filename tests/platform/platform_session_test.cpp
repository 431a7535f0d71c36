// Host sessions: mxCalloc memory and warnings belong to the session current on the thread.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "platform/host_arrays.h"
#include "platform/host_messages.h"

namespace {

using standin::HostSession;

TEST(HostMemory, CallocIsZeroedAndTrackedBySession) {
  HostSession session;
  auto* bytes = static_cast<unsigned char*>(mxCalloc(100, 3));
  ASSERT_NE(bytes, nullptr);
  for (int i = 0; i < 300; ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;
  bytes[299] = 1;  // the whole block is ours to write
  EXPECT_NE(mxCalloc(0, 8), nullptr) << "a zero-byte request still gets its own block";
  EXPECT_EQ(session.hostMemoryBlocks(), 2u);

  standin::releaseHostMemory();
  EXPECT_EQ(session.hostMemoryBlocks(), 0u);
}

TEST(HostMemory, SessionEndReleasesItsBlocksOnly) {
  HostSession outer;
  ASSERT_NE(mxCalloc(1, 16), nullptr);
  {
    HostSession inner;
    ASSERT_NE(mxCalloc(4, 8), nullptr);
    ASSERT_NE(mxCalloc(2, 8), nullptr);
    EXPECT_EQ(inner.hostMemoryBlocks(), 2u);
    EXPECT_EQ(outer.hostMemoryBlocks(), 1u);
  }  // a leak checker would report the inner blocks if the session kept them
  ASSERT_NE(mxCalloc(1, 16), nullptr);
  EXPECT_EQ(outer.hostMemoryBlocks(), 2u) << "the outer session is current again";
}

TEST(HostMemory, WrappingRequestReturnsNull) {
  HostSession session;
  const std::size_t half = std::numeric_limits<std::size_t>::max() / 2 + 1;
  EXPECT_EQ(mxCalloc(half, 2), nullptr);  // wraps to 0
  EXPECT_EQ(mxCalloc(3, half), nullptr);  // wraps to half
  EXPECT_EQ(session.hostMemoryBlocks(), 0u);
}

TEST(HostMemory, WithoutASessionTheThreadDefaultKeepsBlocks) {
  ASSERT_NE(mxCalloc(8, 8), nullptr);
  {
    HostSession session;
    EXPECT_EQ(session.hostMemoryBlocks(), 0u) << "a new session starts empty";
  }
  // Frees the default session's block now; the worker's is freed when the worker ends. A leak
  // checker sees either if it is kept.
  standin::releaseHostMemory();
  std::thread worker([] { ASSERT_NE(mxCalloc(8, 8), nullptr); });
  worker.join();
}

TEST(HostWarnings, RecordedInOrderInTheCurrentSession) {
  HostSession outer;
  mexWarnMsgTxt("first");
  {
    HostSession inner;
    mexWarnMsgTxt("inner");
    EXPECT_EQ(inner.warnings(), std::vector<std::string>{"inner"});
  }
  mexWarnMsgTxt("second");
  mexWarnMsgTxt(nullptr);
  const std::vector<std::string> expected = {"first", "second", ""};
  EXPECT_EQ(outer.warnings(), expected);
  EXPECT_EQ(outer.takeWarnings(), expected);
  EXPECT_TRUE(outer.warnings().empty());
}

TEST(HostWarnings, ThreadsKeepTheirOwnSessions) {
  HostSession mainSession;
  std::vector<std::string> workerSaw;
  std::thread worker([&workerSaw] {
    HostSession session;
    mexWarnMsgTxt("from the worker");
    ASSERT_NE(mxCalloc(1, 1), nullptr);
    workerSaw = session.warnings();
  });
  worker.join();
  EXPECT_EQ(workerSaw, std::vector<std::string>{"from the worker"});
  EXPECT_TRUE(mainSession.warnings().empty());
  EXPECT_EQ(mainSession.hostMemoryBlocks(), 0u);
}

}  // namespace

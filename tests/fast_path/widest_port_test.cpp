// The outputs callback over the widest port a record can hold, 2^31 − 1 elements, built without
// the memory: every element pointer aims at one double, the 16 GiB pointer array is one small
// region of pointers mapped again and again over one reserved address range, and the output is
// one small region mapped the same way, with its last stretch a region of its own so that the
// last elements' results can be seen. A group index that counts in 32 bits overflows past the
// last group of any width from 2,147,483,585 on and reads before the pointer array.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "block/output_evaluation.h"
#include "block/data_cache.h"
#include "tests/block/block_test_support.h"
#include "tests/support/reference_outputs.h"

namespace {

constexpr std::int32_t kWidth = std::numeric_limits<std::int32_t>::max();
constexpr std::size_t kRegionBytes = std::size_t{4} << 20;  // a multiple of any page size

// A shared-memory region of kRegionBytes, filled by `fill`, mapped over the whole of a reserved
// range of at least `bytes`; the last region of the range may be a second region of its own.
class RepeatedMapping {
 public:
  RepeatedMapping(std::size_t bytes, const void* pattern, std::size_t patternBytes,
                  bool separateLastRegion)
      : regions_((bytes + kRegionBytes - 1) / kRegionBytes),
        length_(regions_ * kRegionBytes) {
    repeated_ = makeRegion(pattern, patternBytes);
    last_ = separateLastRegion ? makeRegion(pattern, patternBytes) : repeated_;
    void* range = mmap(nullptr, length_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                       -1, 0);
    if (range == MAP_FAILED) return;
    base_ = static_cast<char*>(range);
    for (std::size_t r = 0; r < regions_; ++r) {
      const int fd = r + 1 == regions_ ? last_ : repeated_;
      if (mmap(base_ + r * kRegionBytes, kRegionBytes, PROT_READ | PROT_WRITE,
               MAP_SHARED | MAP_FIXED, fd, 0) == MAP_FAILED) {
        munmap(base_, length_);
        base_ = nullptr;
        return;
      }
    }
  }
  ~RepeatedMapping() {
    if (base_ != nullptr) munmap(base_, length_);
    if (last_ != repeated_ && last_ >= 0) close(last_);
    if (repeated_ >= 0) close(repeated_);
  }
  RepeatedMapping(const RepeatedMapping&) = delete;
  RepeatedMapping& operator=(const RepeatedMapping&) = delete;

  char* base() const { return base_; }

 private:
  static int makeRegion(const void* pattern, std::size_t patternBytes) {
    const int fd = memfd_create("widest-port", 0);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(kRegionBytes)) != 0) return -1;
    void* p = mmap(nullptr, kRegionBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) return -1;
    for (std::size_t at = 0; at < kRegionBytes; at += patternBytes) {
      std::memcpy(static_cast<char*>(p) + at, pattern, patternBytes);
    }
    munmap(p, kRegionBytes);
    return fd;
  }

  std::size_t regions_;
  std::size_t length_;
  int repeated_ = -1;
  int last_ = -1;
  char* base_ = nullptr;
};

// Every element of the widest port gets its gravity, the last ones included, and nothing is
// read or written outside the port's arrays.
TEST(WidestPort, EveryElementOfTheWidestPortIsWritten) {
  blocktest::Settings settings;
  settings.model = 1;  // the Taylor series: the group loop is the same for every method
  blocktest::StartedBlock block(settings);
  block.host().connectInput(0, {0.0});
  block.host().connectInput(1, {0.0});
  block.host().connectOutput(1);

  static const double kInput = 10.0;  // 10 m and 10°
  const double* const element = &kInput;
  constexpr double kUnwritten = 7.0;
  const std::size_t bytes = static_cast<std::size_t>(kWidth) * sizeof(double);
  static_assert(sizeof(double*) == sizeof(double));
  RepeatedMapping pointers(bytes, &element, sizeof element, false);
  RepeatedMapping output(bytes, &kUnwritten, sizeof kUnwritten, true);
  ASSERT_NE(pointers.base(), nullptr);
  ASSERT_NE(output.base(), nullptr);

  BlockInstance* S = block.record();
  for (int k = 0; k < 2; ++k) {
    S->inputPorts[k].width = kWidth;
    S->inputPorts[k].elements = reinterpret_cast<const double* const*>(pointers.base());
  }
  S->outputPorts[0].width = kWidth;
  S->outputPorts[0].signal = reinterpret_cast<double*>(output.base());

  ellipsofield::mdlComputeOutputs(S, 0);
  ASSERT_EQ(S->errorStatus, nullptr);

  const double expected =
      ellipsofield::testing::ReferenceOutputs(block.cache()).element(kInput, kInput, kInput);
  const double* gravity = S->outputPorts[0].signal;
  // The last region holds the port's last elements alone; the repeated one every other element.
  const std::size_t lastRegionStart =
      (bytes - 1) / kRegionBytes * (kRegionBytes / sizeof(double));
  int wrong = 0;
  for (std::size_t i = lastRegionStart; i < static_cast<std::size_t>(kWidth); ++i) {
    if (gravity[i] != expected && ++wrong <= 3) ADD_FAILURE() << "element " << i;
  }
  for (std::size_t i = 0; i < kRegionBytes / sizeof(double); ++i) {
    if (gravity[i] != expected && ++wrong <= 6) ADD_FAILURE() << "element " << i;
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace

#include "python/broadcast_call.h"

#include <algorithm>
#include <optional>

#include "python/thread_pieces.h"

namespace ellipsofield::python {
namespace {

// Elements per library call at most: wide enough for the library's calls of the widest width
// it orders its work for (the Taylor series' 16384), small enough that a thread's buffers
// (128 KB each) stay far below any result worth threads.
constexpr std::int64_t kChunk = 16384;

// Calls visit(byteOffset, innerStride, run, done) for each run of elements [begin, begin +
// count) that lies along the last dimension.
template <typename Visit>
void forEachRun(const std::vector<std::ptrdiff_t>& shape,
                const std::vector<std::ptrdiff_t>& strides, std::int64_t begin, std::size_t count,
                Visit visit) {
  const std::size_t last = shape.size() - 1;
  std::vector<std::ptrdiff_t> index(shape.size());
  std::ptrdiff_t offset = 0;
  std::int64_t rest = begin;
  for (std::size_t d = shape.size(); d-- > 0;) {
    index[d] = static_cast<std::ptrdiff_t>(rest % shape[d]);
    rest /= shape[d];
    offset += index[d] * strides[d];
  }
  std::size_t done = 0;
  while (done < count) {
    const std::size_t run =
        std::min(count - done, static_cast<std::size_t>(shape[last] - index[last]));
    visit(offset, strides[last], run, done);
    done += run;
    offset += static_cast<std::ptrdiff_t>(run) * strides[last];
    index[last] += static_cast<std::ptrdiff_t>(run);
    for (std::size_t d = last; d > 0 && index[d] == shape[d]; --d) {
      offset += strides[d - 1] - shape[d] * strides[d];
      index[d] = 0;
      ++index[d - 1];
    }
  }
}

enum class Layout { Constant, Contiguous, Strided };

Layout layoutOf(const StridedDoubles& operand, const std::vector<std::ptrdiff_t>& shape) {
  bool constant = true;
  bool contiguous = true;
  std::ptrdiff_t expected = sizeof(double);
  for (std::size_t d = shape.size(); d-- > 0;) {
    if (shape[d] == 1) continue;
    constant = constant && operand.strides[d] == 0;
    contiguous = contiguous && operand.strides[d] == expected;
    expected *= shape[d];
  }
  // One element (every dimension 1, or none) is contiguous, for the output's sake.
  return contiguous ? Layout::Contiguous : constant ? Layout::Constant : Layout::Strided;
}

// One operand's view for one thread: chunks of its elements as contiguous doubles, read in
// place when they are, else copied into the thread's buffer, which is as long as the thread's
// longest chunk, `longest` ≤ kChunk elements.
class ChunkView {
 public:
  ChunkView(const StridedDoubles& operand, const BroadcastCall& call, std::size_t longest)
      : operand_(operand), shape_(call.shape), layout_(layoutOf(operand, call.shape)) {
    if (layout_ == Layout::Constant)
      buffer_.assign(longest, *reinterpret_cast<double*>(operand.data));
    if (layout_ == Layout::Strided) buffer_.resize(longest);
  }

  // The doubles of elements [begin, begin + count), count ≤ longest, to read.
  const double* read(std::int64_t begin, std::size_t count) {
    if (layout_ == Layout::Constant) return buffer_.data();
    if (layout_ == Layout::Contiguous) return elements() + begin;
    forEachRun(
        shape_, operand_.strides, begin, count,
        [&](std::ptrdiff_t offset, std::ptrdiff_t stride, std::size_t run, std::size_t done) {
          const char* from = operand_.data + offset;
          for (std::size_t i = 0; i < run; ++i, from += stride) {
            buffer_[done + i] = *reinterpret_cast<const double*>(from);
          }
        });
    return buffer_.data();
  }

  // Where the values of elements [begin, begin + count) go; commit() then puts them in place.
  double* target(std::int64_t begin) {
    return layout_ == Layout::Contiguous ? elements() + begin : buffer_.data();
  }
  void commit(std::int64_t begin, std::size_t count) {
    if (layout_ == Layout::Contiguous) return;
    forEachRun(
        shape_, operand_.strides, begin, count,
        [&](std::ptrdiff_t offset, std::ptrdiff_t stride, std::size_t run, std::size_t done) {
          char* to = operand_.data + offset;
          for (std::size_t i = 0; i < run; ++i, to += stride) {
            *reinterpret_cast<double*>(to) = buffer_[done + i];
          }
        });
  }

 private:
  double* elements() const { return reinterpret_cast<double*>(operand_.data); }

  const StridedDoubles& operand_;
  const std::vector<std::ptrdiff_t>& shape_;
  Layout layout_;
  std::vector<double> buffer_;
};

// One thread's work: the pieces it takes until none is left, in increasing order, so that its
// tallies' first indices are its smallest.
void runPieces(const NormalGravity& gravity, const RangeCheck& check, const BroadcastCall& call,
               Pass pass, ThreadPieces& pieces, std::array<EventTally, kEventKinds>& tallies) {
  const std::size_t longest = pieces.pieceSize();
  ChunkView height(call.height, call, longest);
  ChunkView latitude(call.latitude, call, longest);
  std::optional<ChunkView> longitude;
  if (call.withLongitude) longitude.emplace(call.longitude, call, longest);
  ChunkView output(call.gravity, call, longest);
  std::int64_t at = 0;
  std::size_t count = 0;
  while (pieces.take(at, count)) {
    const double* h = height.read(at, count);
    const double* lat = latitude.read(at, count);
    const double* lon = longitude ? longitude->read(at, count) : nullptr;
    if (pass != Pass::Compute) check.tally(h, lat, lon, count, at, tallies);
    if (pass == Pass::Tally) continue;
    double* out = output.target(at);
    gravity(h, lat, lon, out, count);
    output.commit(at, count);
  }
}

}  // namespace

std::array<EventTally, kEventKinds> runBroadcastCall(const NormalGravity& gravity,
                                                     const RangeCheck& check,
                                                     const BroadcastCall& call, Pass pass,
                                                     int workers) {
  ThreadPieces pieces(call.size, workers, kChunk);
  std::vector<std::array<EventTally, kEventKinds>> tallies(
      static_cast<std::size_t>(pieces.threads()));
  pieces.run([&](std::int64_t k) {
    runPieces(gravity, check, call, pass, pieces, tallies[static_cast<std::size_t>(k)]);
  });
  std::array<EventTally, kEventKinds> merged{};
  for (const auto& each : tallies) mergeTallies(merged, each);
  return merged;
}

}  // namespace ellipsofield::python

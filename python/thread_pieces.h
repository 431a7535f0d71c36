// The Python package's threads: a call's elements [0, n) in contiguous pieces, which the
// threads take in turn, so that a thread on a busy core takes fewer and the others finish its
// share. Knows nothing of Python: it runs without the GIL.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace ellipsofield::python {

// The pieces of elements [0, n), each taken once, in increasing order.
class ThreadPieces {
 public:
  // Pieces for `workers` threads (at least 1) of `longest` elements at most (at least 1).
  ThreadPieces(std::int64_t n, int workers, std::int64_t longest);

  // The threads worth starting, the calling thread among them: at least 1, at most workers.
  std::int64_t threads() const { return threads_; }
  // The elements of a piece, the last excepted: a thread's buffers hold this many.
  std::size_t pieceSize() const { return static_cast<std::size_t>(piece_); }

  // The next piece, [first, first + count): false when none is left.
  bool take(std::int64_t& first, std::size_t& count);

  // Runs work(k) for k in [0, threads()), each on a thread of its own and k = 0 on the calling
  // one; every work(k) takes pieces until none is left. When one throws the others stop at
  // their next piece, and its exception is rethrown once all have returned. Fewer threads run
  // when the system gives no more; those running then share their work.
  void run(const std::function<void(std::int64_t)>& work);

 private:
  std::int64_t n_;
  std::int64_t threads_;
  std::int64_t piece_;
  std::atomic<std::int64_t> next_{0};
};

}  // namespace ellipsofield::python

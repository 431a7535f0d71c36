#include "python/thread_pieces.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace ellipsofield::python {
namespace {

// A thread gets at least this many elements, so that starting it costs less than it saves.
constexpr std::int64_t kFewestPerThread = 512;
// The threads take this many pieces per thread or more, so that a thread on a busy core takes
// fewer and the others finish its share.
constexpr std::int64_t kPiecesPerThread = 8;

}  // namespace

ThreadPieces::ThreadPieces(std::int64_t n, int workers, std::int64_t longest)
    : n_(n),
      threads_(std::max<std::int64_t>(1, std::min<std::int64_t>(workers, n / kFewestPerThread))),
      piece_(threads_ == 1
                 ? std::max<std::int64_t>(1, std::min<std::int64_t>(longest, n))
                 : std::clamp<std::int64_t>(n / (threads_ * kPiecesPerThread),
                                            std::min(kFewestPerThread, longest), longest)) {}

bool ThreadPieces::take(std::int64_t& first, std::size_t& count) {
  first = next_.fetch_add(piece_);
  if (first >= n_) return false;
  count = static_cast<std::size_t>(std::min<std::int64_t>(piece_, n_ - first));
  return true;
}

void ThreadPieces::run(const std::function<void(std::int64_t)>& work) {
  std::vector<std::exception_ptr> failures(static_cast<std::size_t>(threads_));
  auto guarded = [&](std::int64_t k) {
    try {
      work(k);
    } catch (...) {
      failures[static_cast<std::size_t>(k)] = std::current_exception();
      next_.store(n_);  // the others stop at their next piece
    }
  };
  std::vector<std::thread> started;
  for (std::int64_t k = 1; k < threads_; ++k) {
    try {
      started.emplace_back(guarded, k);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: those started and the calling thread share the work
    }
  }
  guarded(0);
  for (std::thread& thread : started) thread.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace ellipsofield::python

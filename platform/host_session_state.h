// Inside the stand-in host only: what a HostSession holds, and the session current on the
// calling thread, where mxCalloc and mexWarnMsgTxt put their results.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/host_arrays.h"

namespace standin {

struct HostSession::State {
  State() = default;
  ~State();
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  // A zeroed block of `bytes` (at least one byte) that this session frees; null when the heap
  // refuses.
  void* allocateZeroed(std::size_t bytes);
  void releaseHostMemory();

  std::vector<std::string> warnings;
  std::vector<void*> hostMemory;
};

struct SessionAccess {
  // The innermost HostSession open on this thread, or null. Sessions nest: the innermost one
  // closes first, and a session belongs to the thread that opened it.
  static HostSession::State*& openSession();
  // Where the calling thread's mxCalloc blocks and warnings go: the open session, else the
  // thread's default session, which frees its blocks when the thread ends.
  static HostSession::State& current();
};

}  // namespace standin

// Sessions of the stand-in host: per-thread owners of mxCalloc memory and warnings. All state
// is thread-local, so blocks driven on different threads share nothing.
#include <cstdlib>
#include <new>
#include <utility>

#include "platform/host_arrays.h"
#include "platform/host_session_state.h"

namespace standin {

HostSession::State::~State() { releaseHostMemory(); }

void* HostSession::State::allocateZeroed(std::size_t bytes) {
  // The slot first, so no block exists that its session does not know of.
  try {
    hostMemory.push_back(nullptr);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  void* block = std::calloc(bytes == 0 ? 1 : bytes, 1);
  if (block == nullptr) {
    hostMemory.pop_back();
  } else {
    hostMemory.back() = block;
  }
  return block;
}

void HostSession::State::releaseHostMemory() {
  for (void* block : hostMemory) std::free(block);
  hostMemory.clear();
}

HostSession::State*& SessionAccess::openSession() {
  thread_local HostSession::State* innermost = nullptr;
  return innermost;
}

HostSession::State& SessionAccess::current() {
  HostSession::State* open = openSession();
  if (open != nullptr) return *open;
  thread_local HostSession::State threadDefault;
  return threadDefault;
}

HostSession::HostSession()
    : state_(std::make_unique<State>()), previous_(SessionAccess::openSession()) {
  SessionAccess::openSession() = state_.get();
}

HostSession::~HostSession() { SessionAccess::openSession() = previous_; }

const std::vector<std::string>& HostSession::warnings() const { return state_->warnings; }

std::vector<std::string> HostSession::takeWarnings() { return std::exchange(state_->warnings, {}); }

std::size_t HostSession::hostMemoryBlocks() const { return state_->hostMemory.size(); }

void releaseHostMemory() { SessionAccess::current().releaseHostMemory(); }

}  // namespace standin

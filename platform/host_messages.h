// The stand-in host's message library: mexWarnMsgTxt records a warning in the current
// session (see host_arrays.h) and returns; mexErrMsgTxt throws HostError, which unwinds the
// module's frames back to the host's call site.
#pragma once

#include <stdexcept>
#include <string>

extern "C" {
void mexWarnMsgTxt(const char* text);
[[noreturn]] void mexErrMsgTxt(const char* text);
}

namespace standin {

// The text of an mexErrMsgTxt call, in flight to the host's call site.
class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace standin

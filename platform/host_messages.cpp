// The stand-in host's message library.
#include "platform/host_messages.h"

#include "platform/host_session_state.h"

extern "C" {

void mexWarnMsgTxt(const char* text) {
  standin::SessionAccess::current().warnings.emplace_back(text == nullptr ? "" : text);
}

void mexErrMsgTxt(const char* text) { throw standin::HostError(text == nullptr ? "" : text); }

}  // extern "C"

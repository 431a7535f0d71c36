// The sizes call a user makes at the host's command line: no host record, the nine
// parameters after t, x, u and FLAG.
#pragma once

#include <string>

#include "platform/block_engine.h"
#include "platform/runner/dialog_settings.h"

namespace standin::runner {

// Puts the 38 numbers of the returned vector as integers on one line in `out`; a call ended by
// mexErrMsgTxt is reported as `Error: TEXT`. Returns the exit status.
int printStandaloneSizes(const LoadedModule& module, const DialogValues& parameters,
                         std::string& out);

}  // namespace standin::runner

// The sizes call a user makes at the host's command line: no host record, the nine
// parameters after t, x, u and FLAG.
#pragma once

#include <cstdio>

#include "platform/block_engine.h"
#include "platform/runner/dialog_settings.h"

namespace standin::runner {

// Prints the 38 numbers of the returned vector as integers on one line; a call ended by
// mexErrMsgTxt is reported as `Error: TEXT`. Returns the exit status.
int printStandaloneSizes(const LoadedModule& module, const DialogValues& parameters,
                         std::FILE* out);

}  // namespace standin::runner

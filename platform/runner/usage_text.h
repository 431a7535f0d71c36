// The runner's --help text.
#pragma once

namespace standin::runner {

const char* usageText();

}  // namespace standin::runner

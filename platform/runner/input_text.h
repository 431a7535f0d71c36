// Where the trajectory table comes from: a file, standard input or the embedded default.
#pragma once

#include <string>

namespace standin::runner {

// The whole content of `path`, or of standard input for `-`. Throws SetupError when it
// cannot be read.
std::string readInputText(const std::string& path);

// The name messages give the input: the path, or "standard input".
std::string inputSourceName(const std::string& path);

// A climb from sea level to 20 km over a few latitudes and longitudes, every value inside the
// block's valid range; heights in the unit system's length unit.
const char* defaultTrajectory();

}  // namespace standin::runner

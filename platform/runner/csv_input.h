// The trajectory table: a CSV whose header names the columns h, lat and, for a three-input
// block, lon; every data row is one element.
#pragma once

#include <string>
#include <vector>

namespace standin::runner {

struct InputColumns {
  std::vector<double> heights;
  std::vector<double> latitudes;
  std::vector<double> longitudes;  // empty when the block takes no longitude

  std::size_t size() const { return heights.size(); }
};

// Reads the whole table from `text`, which it cuts up in place. Blank lines and lines whose
// first non-blank character is `#` are skipped; the first other line is the header, whose
// names may stand in any order, other columns being ignored. Fields are numbers as strtod
// reads them, blanks around them allowed. Throws SetupError naming `sourceName`, the line
// and the problem, for a missing header or column, a short row or a bad number.
InputColumns parseTrajectory(std::string& text, const std::string& sourceName,
                             bool needsLongitude);

}  // namespace standin::runner

#include "platform/runner/usage_text.h"

namespace standin::runner {

const char* usageText() {
  return R"(Usage: ellipsofield-sim [OPTIONS] [INPUT]

Loads the block module ellipsofield.so (from the runner's own directory, or --module) through
the stand-in host and drives one block over a trajectory: the sizes call with a host record,
sample times (101), start (117), one outputs call (104) per step, terminate (107).

INPUT is a CSV file, or - for standard input. Its header names the columns h, lat and, for the
close approximation and exact methods, lon, in any order; other columns are ignored. Each data
row is one element: h in metres (feet with --units english), lat and lon in degrees. Numbers are
read as strtod reads them (decimal, exponent, hex float, nan, inf). Blank lines and lines
starting with # are skipped. Without INPUT the embedded default trajectory is used.

Output is CSV with the header step,element,h,lat,lon,gravity (no lon for the Taylor series),
one row per element; steps and elements are numbered from 0 and every number is written with
%.17g. Gravity is in m/s2, or ft/s2 with --units english.

Options:
  --width N             elements per step (default 1); a last shorter group is one shorter step
  --method taylor|close|exact
                        MODEL 1, 2 or 3 (default exact)
  --units metric|english
                        UNITS 1 or 2 (default metric)
  --no-atmosphere       NO_ATMOS 1: leave the atmosphere's mass out of GM
  --precessing          PRECESSING 1: rotation rate of a precessing frame at --date
  --date YYYY-MM-DD     MONTH, DAY and YEAR (default 2000-01-01); the day may carry a
                        fraction, as in 2000-01-15.25
  --no-centrifugal      NO_CENTRIFUGAL 1: leave the centrifugal terms out
  --action none|warning|error
                        ACTION for out-of-range input (default warning)
  --param NAME=VALUE    sets parameter NAME (MODEL, UNITS, NO_ATMOS, PRECESSING, MONTH, DAY,
                        YEAR, NO_CENTRIFUGAL, ACTION) as given, over the options above. VALUE:
                        a number (2.7, nan, -inf, 1e10), a row [2 9 9], an empty [], a complex
                        1+2i, a text 'abc', or a number of another class: int8(..) to
                        uint64(..), single(..), logical(..)
  --block-path PATH     the block's path in warnings (default model/ellipsofield)
  --no-block-path       a record without a path: warnings carry the bare message
  --module PATH         load the module from this .so file (its directory and name)
  --sizes               make the command-line sizes call (no host record) with the nine
                        parameters and print the 38 numbers it returns; reads no INPUT
  --output FILE         write to FILE (default standard output)
  --help                show this text

Host warnings go to standard error as "Warning: TEXT", an error as "Error: TEXT".
Exit status: 0 success; 1 the block set an error status or a sizes call failed (the rows of
the steps before it are written); 2 a bad option, an unreadable or malformed input, or a module
that cannot be loaded (nothing is written).
)";
}

}  // namespace standin::runner

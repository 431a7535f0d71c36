/*
 * Supplies the help text as one constant string. Nothing in it is built from the option tables or
 * the defaults, so it does not follow a change made elsewhere. Option names and their words have
 * to agree with parseOptions, the defaults for the width and the block path with RunnerOptions,
 * the parameter names with the list in the message of parseRawParameter, and the exit statuses
 * with the constants in runner_error.h.
 */
#include "platform/runner/usage_text.h"

namespace standin::runner {

// Kept within 80 columns; the man page (ellipsofield-sim.1.in) says the same.
const char* usageText() {
  // In a raw string literal, quotes, backslashes and line breaks stand for themselves, so the text
  // prints as it is laid out here, and a comment put inside it would be printed too. A closing
  // parenthesis directly followed by a double quote ends the literal; text that needs this pair
  // calls for a delimiter, as in R"x(...)x". The text starts right after the opening parenthesis,
  // which avoids an empty first line, and the break before the closing one gives the last line its
  // newline. The literal has static storage: the pointer stays valid for the whole run and must
  // not be freed.
  return R"(Usage: ellipsofield-sim [OPTIONS] [INPUT]

Computes WGS 84 normal gravity for every row of a CSV trajectory by driving the
block module ellipsofield.so through the stand-in host, one step of --width
rows at a time, as the rows are read.

INPUT is a CSV file, or - for standard input; without INPUT, standard input is
read when it is a pipe or a file, and otherwise an embedded default trajectory
is run. Its header names the columns h, lat and lon in any order: h in metres
(feet with --units english), lat and lon in degrees. lon is read by the close
approximation and exact methods, as 0 when there is no lon column. Fields may be
quoted ("a,b", "say ""hi""", line breaks inside); LF, CRLF and lone CR line ends
and a UTF-8 byte order mark are read; blank lines and lines starting with # are
skipped. A record holds at most 1048576 bytes and 65536 fields. Numbers are read
as strtod reads them (decimal, exponent, hex float, nan, inf).

The output is CSV: step,element,h,lat,lon, then the input's other columns as
they were, then gravity (m/s2, or ft/s2 with --units english). lon is there
when the method reads an input lon column (the Taylor series reads none: an
input lon column passes through as text).
Steps and elements are numbered from 0. Numbers are written as the shortest
text that reads back to the same double, every NaN as nan. From a pipe or a
terminal, the rows of the steps so far are written before the runner waits for
more input.

Options:
  --width N          rows per step (default 1); the last step may be shorter
  --method taylor|close|exact
                     MODEL 1, 2 or 3 (default exact)
  --units metric|english
                     UNITS 1 or 2 (default metric)
  --no-atmosphere    NO_ATMOS 1: leave the atmosphere's mass out of GM
  --precessing       PRECESSING 1: rotation rate of a frame precessing at --date
                     (default 2000-01-01)
  --date YYYY-MM-DD  the precessing frame at this date: PRECESSING 1 and MONTH,
                     DAY and YEAR; the day may carry a fraction, as in
                     2000-01-15.25
  --no-centrifugal   NO_CENTRIFUGAL 1: leave the centrifugal terms out
  --action none|warning|error
                     ACTION for out-of-range input (default warning)
  --param NAME=VALUE set parameter NAME (MODEL, UNITS, NO_ATMOS, PRECESSING,
                     MONTH, DAY, YEAR, NO_CENTRIFUGAL, ACTION) as given, over
                     the options above. VALUE: a number (2.7, nan, -inf), a row
                     [2 9 9], an empty [], a complex 1+2i, a text 'abc', or
                     int8(..) to uint64(..), single(..), logical(..)
  --block-path PATH  the block's path in warnings (default model/ellipsofield)
  --no-block-path    warnings carry the bare message
  --module PATH      load the module from this .so file
  --sizes            make the command-line sizes call with the nine parameters
                     and print the 38 numbers it returns; reads no INPUT
  --output FILE      write to FILE (default standard output) as > would; FILE
                     is replaced only when the run ends; refused before the
                     first step: the INPUT, a FILE the user may not write or
                     replace, a directory that is not writable
  -h, --help         show this text
  --version          show the version and the module file that would be loaded

Examples:
  ellipsofield-sim --output gravity.csv flight.csv
  ellipsofield-sim --method taylor --units english --width 1000 track.csv
  ellipsofield-sim --action error --date 2024-06-30 - < track.csv
  ellipsofield-sim --sizes --method close

Host warnings go to standard error as "Warning: TEXT", the first of each text
followed by a line naming where it came; an error as "Error: TEXT" followed by
a line naming the step, element and input line. Text from outside (fields, file
names, option values) is shown escaped and cut. On a terminal, a run longer
than a second shows its progress on standard error.

Exit status:
  0  success
  1  the block set an error status or a sizes call failed; the rows of the
     steps before it are kept, none of its own step's (none at all: an
     existing FILE is left as it was)
  2  a bad option, input or row, an output that is the input or cannot be
     replaced, a module that cannot be loaded, a write error, or out of
     memory; FILE is left as it was
     (rows already streamed to standard output are counted in the message)
)";
}

}  // namespace standin::runner

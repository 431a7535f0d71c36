# Runs ellipsofield-sim once (cmake -P) and checks its exit status, streams and output file.
#
# Lists below are separated by the unit separator (ASCII 31), so that arguments may hold
# blanks, quotes and brackets. Variables:
#   RUNNER        the executable
#   WORK_DIR      where it runs; made if missing
#   ARGS          its arguments
#   EXIT          the expected exit status
#   STDIN         a file for standard input (default: nothing)
#   STDOUT_HAS    texts standard output must contain
#   STDOUT_LINES  the number of lines standard output must have
#   STDERR_HAS    texts standard error must contain
#   STDERR_COUNT  the number of lines standard error must have
#   STDERR_LINES  the whole of standard error, line by line, in order
#   STDERR_EMPTY  when set, standard error must be empty
#   GRAVITY       the first row's gravity must round to this number at its stated digits
#   SAME_AS       arguments of a second run whose gravity column must equal this one's
#   STDOUT_FILE   a file standard output goes to instead of being kept (e.g. /dev/full)
#   OUTPUT        a file (in WORK_DIR) removed before the run
#   OUTPUT_LINES  the number of lines OUTPUT must have afterwards
#   NO_OUTPUT     when set, OUTPUT must not exist afterwards
#   EXISTING      a file copied to OUTPUT before the run, instead of removing OUTPUT
#   UNCHANGED     when set, OUTPUT must be EXISTING byte for byte afterwards
#   TABLE         a table the results (OUTPUT, or else standard output) must equal when read
#                 back, column by column (TABLE_CHECK, the checking tool, compares them)
# No temporary file of the output may be left in WORK_DIR.
cmake_minimum_required(VERSION 3.25)
string(ASCII 31 separator)

function(split out text)
  string(REPLACE "${separator}" ";" list "${text}")
  set(${out} "${list}" PARENT_SCOPE)
endfunction()

set(failures "")
function(fail text)
  set(failures "${failures}\n  ${text}" PARENT_SCOPE)
endfunction()

# Every text of the `wanted` list occurs in `stream`.
function(expect_contains streamName stream wanted)
  split(texts "${wanted}")
  foreach(text IN LISTS texts)
    string(FIND "${stream}" "${text}" at)
    if(at LESS 0)
      fail("${streamName} lacks: ${text}")
    endif()
  endforeach()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

function(line_count out text)
  string(REGEX MATCHALL "\n" breaks "${text}")
  list(LENGTH breaks count)
  set(${out} ${count} PARENT_SCOPE)
endfunction()

# The last field of every data row (all lines but the header).
function(gravity_column out text)
  string(REGEX MATCHALL "[^\n]*\n" lines "${text}")
  list(POP_FRONT lines)
  set(column "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ".*,([^,\n]*)\n$" "\\1" value "${line}")
    list(APPEND column "${value}")
  endforeach()
  set(${out} "${column}" PARENT_SCOPE)
endfunction()

# True when `printed` (as %.17g wrote it) rounds to `stated` at the digits `stated` has.
function(rounds_to out printed stated)
  string(FIND "${printed}" "." printedPoint)
  string(FIND "${stated}" "." statedPoint)
  string(REPLACE "." "" printedDigits "${printed}")
  string(REPLACE "." "" statedDigits "${stated}")
  string(LENGTH "${statedDigits}" count)
  math(EXPR kept "${count} + 1")
  string(SUBSTRING "${printedDigits}00000000000000000000" 0 ${kept} head)
  set(result FALSE)
  if(printedPoint EQUAL statedPoint AND printed MATCHES "^[1-9][0-9]*\\.[0-9]+$")
    math(EXPR rounded "(${head} + 5) / 10")
    if(rounded EQUAL statedDigits)
      set(result TRUE)
    endif()
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(run_runner argumentText outVar errVar codeVar)
  split(arguments "${argumentText}")
  set(input /dev/null)
  if(DEFINED STDIN)
    set(input "${STDIN}")
  endif()
  if(DEFINED STDOUT_FILE)
    set(stdout_to OUTPUT_FILE "${STDOUT_FILE}")
  else()
    set(stdout_to OUTPUT_VARIABLE out)
  endif()
  execute_process(COMMAND "${RUNNER}" ${arguments}
    WORKING_DIRECTORY "${WORK_DIR}"
    INPUT_FILE "${input}"
    ${stdout_to}
    ERROR_VARIABLE err
    RESULT_VARIABLE code)
  set(${outVar} "${out}" PARENT_SCOPE)
  set(${errVar} "${err}" PARENT_SCOPE)
  set(${codeVar} "${code}" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY "${WORK_DIR}")
if(DEFINED EXISTING)
  file(COPY_FILE "${EXISTING}" "${WORK_DIR}/${OUTPUT}")
elseif(DEFINED OUTPUT)
  file(REMOVE "${WORK_DIR}/${OUTPUT}")
endif()

run_runner("${ARGS}" out err code)

if(NOT code STREQUAL "${EXIT}")
  fail("exit status ${code}, expected ${EXIT}")
endif()
expect_contains("standard output" "${out}" "${STDOUT_HAS}")
if(DEFINED STDOUT_LINES)
  line_count(count "${out}")
  if(NOT count EQUAL STDOUT_LINES)
    fail("standard output has ${count} lines, expected ${STDOUT_LINES}")
  endif()
endif()
expect_contains("standard error" "${err}" "${STDERR_HAS}")
if(DEFINED STDERR_COUNT)
  line_count(count "${err}")
  if(NOT count EQUAL STDERR_COUNT)
    fail("standard error has ${count} lines, expected ${STDERR_COUNT}")
  endif()
endif()
if(DEFINED STDERR_LINES)
  split(lines "${STDERR_LINES}")
  list(JOIN lines "\n" expected)
  if(NOT err STREQUAL "${expected}\n")
    fail("standard error is not, line by line:\n${expected}")
  endif()
endif()
if(STDERR_EMPTY AND NOT err STREQUAL "")
  fail("standard error is not empty")
endif()
if(DEFINED GRAVITY)
  gravity_column(column "${out}")
  list(GET column 0 first)
  rounds_to(close "${first}" "${GRAVITY}")
  if(NOT close)
    fail("gravity ${first} does not round to ${GRAVITY}")
  endif()
endif()
if(DEFINED SAME_AS)
  run_runner("${SAME_AS}" otherOut otherErr otherCode)
  gravity_column(column "${out}")
  gravity_column(otherColumn "${otherOut}")
  if(NOT otherCode EQUAL 0 OR column STREQUAL "" OR NOT column STREQUAL otherColumn)
    fail("gravity column differs from the run with the other arguments:\n${otherOut}")
  endif()
endif()
if(DEFINED OUTPUT_LINES)
  if(NOT EXISTS "${WORK_DIR}/${OUTPUT}")
    fail("no output file ${OUTPUT}")
  else()
    file(READ "${WORK_DIR}/${OUTPUT}" written)
    line_count(count "${written}")
    if(NOT count EQUAL OUTPUT_LINES)
      fail("output file has ${count} lines, expected ${OUTPUT_LINES}")
    endif()
  endif()
endif()
if(NO_OUTPUT AND EXISTS "${WORK_DIR}/${OUTPUT}")
  fail("output file ${OUTPUT} was made")
endif()

if(UNCHANGED)
  file(SHA256 "${EXISTING}" before)
  file(SHA256 "${WORK_DIR}/${OUTPUT}" after)
  if(NOT before STREQUAL after)
    fail("${OUTPUT} is not as it was before the run")
  endif()
endif()
file(GLOB leftovers "${WORK_DIR}/.*")
if(leftovers)
  fail("temporary files left: ${leftovers}")
endif()
if(DEFINED TABLE)
  if(DEFINED OUTPUT)
    set(results "${WORK_DIR}/${OUTPUT}")
  else()
    set(results "${WORK_DIR}/stdout.csv")
    file(WRITE "${results}" "${out}")
  endif()
  execute_process(COMMAND "${TABLE_CHECK}" "${results}" "${TABLE}"
    ERROR_VARIABLE difference RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    fail("results differ from ${TABLE}: ${difference}")
  endif()
endif()

if(NOT failures STREQUAL "")
  string(REPLACE "${separator}" " " shown "${ARGS}")
  message(FATAL_ERROR "ellipsofield-sim ${shown}${failures}\n-- standard output:\n${out}"
                      "-- standard error:\n${err}")
endif()

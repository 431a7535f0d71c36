# What the consumer tests share: the points, the runner's gravity for them, and the check of a
# consumer program against it. Include after setting WORK_DIR and RUNNER.
#
# run(command...) runs the command and fails with its output unless it succeeds; out holds its
# standard output.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

# expected_gravity(): writes WORK_DIR/points.txt and sets expected to the runner's exact-method
# gravity for those points, one shortest text a line.
function(expected_gravity)
  set(points "0,0,0\n1000,45,10\n-50,-91,190\n25000,89.5,-179\n3e5,200,540\n")
  file(WRITE ${WORK_DIR}/points.txt "${points}")
  file(WRITE ${WORK_DIR}/points.csv "h,lat,lon\n${points}")
  run(${RUNNER} --method exact --action none ${WORK_DIR}/points.csv)
  string(REGEX MATCHALL "[^\n]+" rows "${out}")
  list(POP_FRONT rows)
  set(gravity_lines "")
  foreach(row IN LISTS rows)
    string(REGEX REPLACE ".*," "" gravity "${row}")
    string(APPEND gravity_lines "${gravity}\n")
  endforeach()
  set(expected "${gravity_lines}" PARENT_SCOPE)
endfunction()

# check_program(program [library_dir]): the program, fed points.txt, writes expected; with
# library_dir, the loader finds shared libraries there and nowhere else of the project's.
function(check_program program)
  if(ARGC GREATER 1)
    set(ENV{LD_LIBRARY_PATH} ${ARGV1})
  endif()
  execute_process(COMMAND ${program} INPUT_FILE ${WORK_DIR}/points.txt
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  unset(ENV{LD_LIBRARY_PATH})
  if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
    message(FATAL_ERROR "${program} (${status}) wrote\n${out}${err}the runner\n${expected}")
  endif()
endfunction()

# compare_with_build_tree(RUNNER): runs RUNNER on its embedded default trajectory and with
# --sizes, each beside the build tree's runner (BUILD_RUNNER), and fails unless exit status,
# standard output and standard error agree byte for byte.
function(compare_with_build_tree runner)
  foreach(case default sizes)
    if(case STREQUAL "sizes")
      set(arguments --sizes)
    else()
      set(arguments "")
    endif()
    foreach(side installed built)
      if(side STREQUAL "installed")
        set(program ${runner})
      else()
        set(program ${BUILD_RUNNER})
      endif()
      # Without INPUT the runner reads a standard input that is a pipe or a file: /dev/null
      # keeps it on the embedded default whatever the suite's standard input is.
      execute_process(COMMAND ${program} ${arguments} INPUT_FILE /dev/null
        OUTPUT_VARIABLE ${side}_out ERROR_VARIABLE ${side}_err RESULT_VARIABLE ${side}_status)
    endforeach()
    if(NOT installed_status STREQUAL built_status)
      message(FATAL_ERROR "${case}: ${runner} exits with '${installed_status}', the build tree's "
        "runner with '${built_status}'; its standard error:\n${installed_err}")
    endif()
    if(NOT installed_out STREQUAL built_out)
      message(FATAL_ERROR "${case}: standard output differs:\n${installed_out}\nagainst\n${built_out}")
    endif()
    if(NOT installed_err STREQUAL built_err)
      message(FATAL_ERROR "${case}: standard error differs:\n${installed_err}\nagainst\n${built_err}")
    endif()
    string(LENGTH "${installed_out}" length)
    message(STATUS "${case}: same ${length} bytes of output, exit status ${installed_status}")
  endforeach()
endfunction()

# check_module(MODULE): the installed module, as a host would find it, needs libc and libm alone
# and carries no search path.
function(check_module module)
  if(NOT EXISTS ${module})
    message(FATAL_ERROR "no module at ${module}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DREADELF=${READELF} -DMODULE=${module}
      -P ${CHECK_DEPENDENCIES}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the installed module ${module} fails the dependency check")
  endif()
endfunction()

# check_man_page(PREFIX): the runner's man page is installed under PREFIX, compressed as Debian
# keeps it, and reads as written (MAN_PAGE, the build tree's).
function(check_man_page prefix)
  set(page ${prefix}/${MANDIR}/man1/ellipsofield-sim.1.gz)
  if(NOT EXISTS ${page})
    message(FATAL_ERROR "no man page at ${page}")
  endif()
  find_program(GZIP gzip REQUIRED)
  execute_process(COMMAND ${GZIP} -dc ${page} OUTPUT_VARIABLE installed RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${page} does not decompress (${status})")
  endif()
  file(READ ${MAN_PAGE} written)
  if(NOT installed STREQUAL written)
    message(FATAL_ERROR "the man page at ${page} differs from ${MAN_PAGE}")
  endif()
endfunction()

# run_or_fail(command...): runs the command and fails with its output unless it succeeds.
function(run_or_fail)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " line)
    message(FATAL_ERROR "${line} failed (${status}):\n${out}${err}")
  endif()
endfunction()

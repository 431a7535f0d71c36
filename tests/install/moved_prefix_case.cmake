# Installs the block component (the module, the runner and its stand-in host) into a temporary
# prefix, moves the prefix, and runs the installed runner from its new place: it must find the
# stand-in host library and the installed module through paths relative to itself, and behave
# as the build tree's runner does.
# Run as: cmake -DBUILD_DIR=... -DWORK_DIR=... -DBUILD_RUNNER=... -DREADELF=...
#   -DCHECK_DEPENDENCIES=... -DBINDIR=... -DMODULEDIR=... -DMANDIR=... -DMAN_PAGE=...
#   -DMODULE_CHECKED=ON|OFF
#   -P moved_prefix_case.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/runner_comparison.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
run_or_fail(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/first --component block)
file(RENAME ${WORK_DIR}/first ${WORK_DIR}/moved)
set(prefix ${WORK_DIR}/moved)

set(runner ${prefix}/${BINDIR}/ellipsofield-sim)
execute_process(COMMAND ${READELF} -d ${runner} OUTPUT_VARIABLE dynamic)
if(dynamic MATCHES "\\((RPATH|RUNPATH)\\)[^\n]*\\[([^]\n]*)\\]")
  set(search "${CMAKE_MATCH_2}")
endif()
if(NOT search MATCHES "^\\$ORIGIN[^:]*$")
  message(FATAL_ERROR "the installed runner's search path is '${search}', not one relative "
    "to its own folder")
endif()
if(MODULE_CHECKED)
  check_module(${prefix}/${MODULEDIR}/ellipsofield.so)
endif()

check_man_page(${prefix})
compare_with_build_tree(${runner})
file(REMOVE_RECURSE ${WORK_DIR})

# Fails unless a module needs the C library and libm alone and carries no library search path:
# a host loads it from wherever it is kept, with the host's own libraries already in place.
# Run as: cmake -DREADELF=<readelf> -DMODULE=<module.so> -P check_dependencies.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/binary_listing.cmake)
binary_listing(listing ${READELF} -d ${MODULE})

string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]*\\]" needed_lines "${listing}")
set(needed "")
foreach(line IN LISTS needed_lines)
  string(REGEX REPLACE ".*\\[(.*)\\]$" "\\1" library "${line}")
  list(APPEND needed ${library})
endforeach()
message(STATUS "${MODULE} needs: ${needed}")

set(allowed libc.so.6 libm.so.6)
set(others ${needed})
list(REMOVE_ITEM others ${allowed})
if(others)
  message(FATAL_ERROR "${MODULE} needs libraries besides libc and libm: ${others}")
endif()
if(listing MATCHES "\\((RPATH|RUNPATH)\\)[^\n]*")
  message(FATAL_ERROR "${MODULE} carries a library search path: ${CMAKE_MATCH_0}")
endif()

# Fails unless the module's dynamic symbol table defines mexFunction and nothing else.
# Run as: cmake -DNM=<nm> -DMODULE=<ellipsofield.so> -P check_exports.cmake
include(${CMAKE_CURRENT_LIST_DIR}/binary_listing.cmake)
binary_listing(listing ${NM} -D --defined-only ${MODULE})

# Each line is "<value> <type> <name>"; keep the names.
string(REGEX MATCHALL "[^\n]+" lines "${listing}")
set(defined "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] +" "" name "${line}")
  list(APPEND defined "${name}")
endforeach()

message(STATUS "defined dynamic symbols of ${MODULE}: ${defined}")
if(NOT defined STREQUAL "mexFunction")
  message(FATAL_ERROR "expected mexFunction alone, found: ${defined}")
endif()

# The fast path's lane tables are written for x86-64 (SSE2, and AVX where the processor has it).
# On any other processor the one-lane code, plain C++ one double at a time with the same bits,
# is the default, and configure says which of the two is built.
string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" ellipsofield_processor)
if(ellipsofield_processor MATCHES "^(x86_64|amd64|x64)$")
  set(ELLIPSOFIELD_X86_64 ON)
else()
  set(ELLIPSOFIELD_X86_64 OFF)
endif()
unset(ellipsofield_processor)

if(ELLIPSOFIELD_X86_64)
  set(one_lane_default OFF)
else()
  set(one_lane_default ON)
endif()
option(ELLIPSOFIELD_ONE_LANE
  "The fast path one double at a time, in plain C++: no SSE2 or AVX table (any processor)"
  ${one_lane_default})
unset(one_lane_default)

if(NOT ELLIPSOFIELD_X86_64 AND NOT ELLIPSOFIELD_ONE_LANE)
  message(FATAL_ERROR "ellipsofield: the processor is ${CMAKE_SYSTEM_PROCESSOR}, not x86-64, and "
    "the fast path's lane tables are written for x86-64 alone. Configure with "
    "-DELLIPSOFIELD_ONE_LANE=ON (the default here) for the one-lane code, which gives the same "
    "bits on any processor.")
endif()
if(ELLIPSOFIELD_ONE_LANE)
  message(STATUS "ellipsofield: the fast path one double at a time (${CMAKE_SYSTEM_PROCESSOR})")
else()
  message(STATUS "ellipsofield: the fast path's x86-64 and AVX tables")
endif()

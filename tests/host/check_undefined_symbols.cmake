# Fails unless every undefined dynamic symbol of a module is a host call that the host interface
# declares or a function of the C library or libm, which a host process always holds.
# Run as: cmake -DNM=<nm> -DMODULE=<module.so> -DINTERFACE=<host/host_interface.h>
#         -P check_undefined_symbols.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/binary_listing.cmake)
file(READ ${INTERFACE} header)
# The host calls are the declarations marked ELLIPSOFIELD_HOST_LIBRARY inside the extern "C"
# block; the macro's own #define lies outside it.
string(REGEX MATCH "extern \"C\" {[^}]*}" declarations "${header}")
string(REGEX MATCHALL "ELLIPSOFIELD_HOST_LIBRARY[^(;]*[ *]([A-Za-z_][A-Za-z0-9_]*)\\("
  marked "${declarations}")
set(host_calls "")
foreach(declaration IN LISTS marked)
  string(REGEX REPLACE ".*[ *]([A-Za-z_][A-Za-z0-9_]*)\\($" "\\1" name "${declaration}")
  list(APPEND host_calls ${name})
endforeach()
if(NOT host_calls)
  message(FATAL_ERROR "no host call found in ${INTERFACE}")
endif()

binary_listing(listing ${NM} -D --undefined-only ${MODULE})

# Each line is "<type> <name>[@<version>]". The weak references that the C runtime's start files
# leave are used only where the process holds them (unversioned where the module calls nothing
# of the C library).
set(runtime_weak __cxa_finalize __gmon_start__ _ITM_deregisterTMCloneTable
  _ITM_registerTMCloneTable)
string(REGEX MATCHALL "[^\n]+" lines "${listing}")
set(unoffered "")
foreach(line IN LISTS lines)
  string(REGEX MATCH "([A-Za-z]) +([^ @]+)(@.*)?$" parsed "${line}")
  set(type "${CMAKE_MATCH_1}")
  set(name "${CMAKE_MATCH_2}")
  set(version "${CMAKE_MATCH_3}")
  if(name IN_LIST host_calls)
    continue()
  endif()
  if(version MATCHES "^@+GLIBC_[0-9.]+$")
    continue()
  endif()
  if(type STREQUAL "w" AND version STREQUAL "" AND name IN_LIST runtime_weak)
    continue()
  endif()
  list(APPEND unoffered "${name}${version}")
endforeach()

message(STATUS "host calls declared in ${INTERFACE}: ${host_calls}")
if(unoffered)
  list(JOIN unoffered " " unoffered)
  # The list leads its own line, so the message's wrapping cannot split the phrase before it.
  message(FATAL_ERROR "needs what no host offers: [${unoffered}]\n ${MODULE}")
endif()

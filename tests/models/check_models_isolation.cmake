# Fails when the gravity models reach for the host: an undefined symbol of the host's array or
# message libraries (mx*, mex*) in the models library, or a models source that includes a
# host/ or platform/ header.
#   cmake -DNM=<nm> -DLIBRARY=<libellipsofield_models.a> -DSOURCE_DIR=<models/> -P <this file>
foreach(required NM LIBRARY SOURCE_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "check_models_isolation: ${required} is not set")
  endif()
endforeach()

execute_process(COMMAND ${NM} -u ${LIBRARY}
  OUTPUT_VARIABLE undefined RESULT_VARIABLE nmResult ERROR_VARIABLE nmError)
if(NOT nmResult EQUAL 0)
  message(FATAL_ERROR "${NM} -u ${LIBRARY} failed: ${nmError}")
endif()
string(REGEX MATCHALL "(^|\n)[ \t]*U[ \t]+(mx|mex)[A-Za-z0-9_]*" hostSymbols "${undefined}")
if(hostSymbols)
  string(REGEX REPLACE "[\n \t]+U[ \t]+" " " hostSymbols "${hostSymbols}")
  message(FATAL_ERROR "the models library needs host symbols:${hostSymbols}")
endif()

file(GLOB sources ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
if(NOT sources)
  message(FATAL_ERROR "no sources under ${SOURCE_DIR}")
endif()
foreach(source ${sources})
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](host|platform)/")
  if(includes)
    message(FATAL_ERROR "${source} includes the host: ${includes}")
  endif()
endforeach()
message(STATUS "models library: no host symbol, no host include")

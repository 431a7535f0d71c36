# binary_listing(<var> <tool> <argument>... <file>): <var> receives what the tool prints about the
# file; the check fails when the tool cannot read it.
function(binary_listing var tool)
  execute_process(COMMAND ${tool} ${ARGN}
    OUTPUT_VARIABLE listing ERROR_VARIABLE problem RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " arguments)
    message(FATAL_ERROR "${tool} ${arguments} failed: ${problem}")
  endif()
  set(${var} "${listing}" PARENT_SCOPE)
endfunction()

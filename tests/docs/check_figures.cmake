# Runs scripts/figures.sh with RUNNER into OUT_DIR and checks that each figure is a PNG of the
# size the script asks for with curves on it. Called as
#   cmake -DSCRIPT=... -DRUNNER=... -DOUT_DIR=... -P check_figures.cmake
file(REMOVE_RECURSE ${OUT_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ELLIPSOFIELD_SIM=${RUNNER} bash ${SCRIPT} ${OUT_DIR}
  RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "figures.sh failed (${status}):\n${errors}")
endif()

# The same axes, title and legend with no curve make a PNG of about 25 KB; the curves roughly
# double it.
set(minimum_bytes 40000)
foreach(name gravity-latitude method-deviation)
  set(image ${OUT_DIR}/${name}.png)
  if(NOT EXISTS ${image})
    message(FATAL_ERROR "${name}.png was not written")
  endif()
  file(READ ${image} header LIMIT 24 HEX)
  # The PNG signature, then the IHDR chunk's width and height: 900 × 560.
  string(SUBSTRING "${header}" 0 16 signature)
  string(SUBSTRING "${header}" 32 16 dimensions)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${name}.png is not a PNG (${signature})")
  endif()
  if(NOT dimensions STREQUAL "0000038400000230")
    message(FATAL_ERROR "${name}.png is not 900 × 560 (IHDR ${dimensions})")
  endif()
  file(SIZE ${image} bytes)
  if(bytes LESS minimum_bytes)
    message(FATAL_ERROR "${name}.png has ${bytes} bytes: no curve on it?")
  endif()
endforeach()

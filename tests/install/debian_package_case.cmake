# Builds the Debian package, extracts it with dpkg-deb -x into a temporary folder (nothing is
# installed on the machine), and runs the runner it holds, which must behave as the build tree's.
# The package holds the library too, and, where it was built, the Python module in the
# interpreter's dist-packages, which must give the build tree's module's values.
# Run as: cmake -DCPACK=... -DDPKG_DEB=... -DBUILD_DIR=... -DWORK_DIR=... -DBUILD_RUNNER=...
#   -DREADELF=... -DCHECK_DEPENDENCIES=... -DBINDIR=... -DMODULEDIR=... -DMANDIR=... -DMAN_PAGE=...
#   -DMODULE_CHECKED=ON|OFF -DLIBDIR=... [-DPYTHON=interpreter -DPYTHON_DIR=...]
#   -P debian_package_case.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/runner_comparison.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
run_or_fail(${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}/package)
file(GLOB packages ${WORK_DIR}/package/*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package in ${WORK_DIR}/package, found: ${packages}")
endif()

# The package states what it needs: at least the C library, read from the binaries.
execute_process(COMMAND ${DPKG_DEB} --field ${packages} Depends OUTPUT_VARIABLE depends)
message(STATUS "Depends: ${depends}")
if(NOT depends MATCHES "libc6")
  message(FATAL_ERROR "the package states no dependency on the C library: '${depends}'")
endif()

run_or_fail(${DPKG_DEB} -x ${packages} ${WORK_DIR}/root)
if(MODULE_CHECKED)
  check_module(${WORK_DIR}/root/usr/${MODULEDIR}/ellipsofield.so)
endif()
check_man_page(${WORK_DIR}/root/usr)
compare_with_build_tree(${WORK_DIR}/root/usr/${BINDIR}/ellipsofield-sim)

foreach(installed include/ellipsofield/ellipsofield.h ${LIBDIR}/libellipsofield.so
        ${LIBDIR}/libellipsofield.a ${LIBDIR}/cmake/ellipsofield/ellipsofieldConfig.cmake
        ${LIBDIR}/pkgconfig/ellipsofield.pc)
  if(NOT EXISTS ${WORK_DIR}/root/usr/${installed})
    message(FATAL_ERROR "the package holds no /usr/${installed}")
  endif()
endforeach()

if(PYTHON)
  # The same points through the packaged module and the build tree's; the packaged one must be
  # the one imported.
  set(program "import ellipsofield as e; print(e.__file__); print(repr(list(e.normal_gravity(\
[0.0, 1000.0, -50.0, 3e5], [0.0, 45.0, -91.0, 200.0], [0.0, 10.0, 190.0, 540.0]))))")
  foreach(side packaged built)
    if(side STREQUAL "packaged")
      set(ENV{PYTHONPATH} ${WORK_DIR}/root/usr/${PYTHON_DIR})
    else()
      set(ENV{PYTHONPATH} ${BUILD_DIR}/python)
    endif()
    execute_process(COMMAND ${PYTHON} -c "${program}" RESULT_VARIABLE status
      OUTPUT_VARIABLE ${side}_out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "the ${side} Python module (${status}): ${err}")
    endif()
    string(REGEX MATCH "\\[[^]]*\\]" ${side}_values "${${side}_out}")
  endforeach()
  string(FIND "${packaged_out}" "${WORK_DIR}/root/usr/${PYTHON_DIR}/" packaged_place)
  if(NOT packaged_place EQUAL 0)
    message(FATAL_ERROR "the module imported is not the packaged one: ${packaged_out}")
  endif()
  if(NOT packaged_values MATCHES "^\\[9[.][0-9]+, 9[.]" OR
     NOT packaged_values STREQUAL built_values)
    message(FATAL_ERROR "the packaged module gives ${packaged_values}, the build tree's "
      "${built_values}")
  endif()
  message(STATUS "the packaged Python module: ${packaged_values}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})

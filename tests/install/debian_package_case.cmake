# Builds the Debian package, extracts it with dpkg-deb -x into a temporary folder (nothing is
# installed on the machine), and runs the runner it holds, which must behave as the build tree's.
# Run as: cmake -DCPACK=... -DDPKG_DEB=... -DBUILD_DIR=... -DWORK_DIR=... -DBUILD_RUNNER=...
#   -DREADELF=... -DCHECK_DEPENDENCIES=... -DBINDIR=... -DMODULEDIR=... -DMODULE_CHECKED=ON|OFF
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
compare_with_build_tree(${WORK_DIR}/root/usr/${BINDIR}/ellipsofield-sim)
file(REMOVE_RECURSE ${WORK_DIR})

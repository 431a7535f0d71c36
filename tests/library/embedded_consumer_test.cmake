# Builds the consumer project with this source tree as its subproject (add_subdirectory), the
# way a project takes it with FetchContent, and checks that the tree keeps to its own folder:
# the consumer's build type stays unset, its programs land where the consumer puts them, no
# package configuration and none of this project's tests appear, and the programs, linked by
# the same lines as against an installed package, give the runner's values.
# -DSOURCE_DIR this tree, -DCONSUMER_DIR the consumer's sources, -DWORK_DIR scratch,
# -DRUNNER ellipsofield-sim, -DGENERATOR the build's CMake generator.
include(${CMAKE_CURRENT_LIST_DIR}/consumer_points.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(build ${WORK_DIR}/build)

run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${build} -G ${GENERATOR}
    -DELLIPSOFIELD_SOURCE_DIR=${SOURCE_DIR})
run(${CMAKE_COMMAND} --build ${build} --target gravity_shared gravity_static)

file(STRINGS ${build}/CMakeCache.txt build_type REGEX "^CMAKE_BUILD_TYPE:")
if(NOT build_type MATCHES "^CMAKE_BUILD_TYPE:[A-Z]+=$")
  message(FATAL_ERROR "the subproject set the consumer's build type: ${build_type}")
endif()
foreach(left_out CPackConfig.cmake CPackSourceConfig.cmake)
  if(EXISTS ${build}/${left_out} OR EXISTS ${build}/ellipsofield/${left_out})
    message(FATAL_ERROR "the subproject wrote ${left_out}")
  endif()
endforeach()
run(${CMAKE_CTEST_COMMAND} --test-dir ${build} -N)
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]+" listed "${out}")
if(NOT listed MATCHES "^Test +#1: consumer[.]reads_no_points$")
  message(FATAL_ERROR "the consumer's build lists tests of the subproject: ${listed}")
endif()
if(NOT EXISTS ${build}/gravity_shared OR NOT EXISTS ${build}/gravity_static)
  message(FATAL_ERROR "the consumer's programs are not in its own build folder")
endif()

expected_gravity()
check_program(${build}/gravity_shared)
check_program(${build}/gravity_static)

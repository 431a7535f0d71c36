# Builds the Debian packages, checks each with lintian (no error tag), and extracts each with
# dpkg-deb -x into a root of its own (nothing is installed on the machine), where it must work
# with nothing of the others but what it depends on:
#   ellipsofield          the runner's default run and --sizes, as the build tree's runner;
#   libellipsofield-dev   a consumer built through find_package and pkg-config (with the shared
#                         library it depends on), each program giving the runner's values;
#   libellipsofield1      the consumer's shared-library program, run against this root alone;
#   python3-ellipsofield  import, giving the build tree's module's values.
# Run as: cmake -DCPACK=... -DDPKG_DEB=... -DLINTIAN=... -DBUILD_DIR=... -DWORK_DIR=...
#   -DBUILD_RUNNER=... -DREADELF=... -DCHECK_DEPENDENCIES=... -DBINDIR=... -DMODULEDIR=...
#   -DMANDIR=... -DMAN_PAGE=... -DMODULE_CHECKED=ON|OFF -DLIBDIR=... -DCONSUMER_DIR=...
#   -DCONSUMER_CHECKED=ON|OFF (OFF: the libraries hold sanitizer code, and no consumer is built)
#   [-DPYTHON=interpreter -DPYTHON_DIR=...] -P debian_package_case.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/runner_comparison.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
run_or_fail(${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}/package)
set(packages ellipsofield libellipsofield1 libellipsofield-dev)
if(PYTHON)
  list(APPEND packages python3-ellipsofield)
endif()
file(GLOB built RELATIVE ${WORK_DIR}/package ${WORK_DIR}/package/*.deb)
list(TRANSFORM built REPLACE "_.*" "")
list(SORT built)
set(wanted ${packages})
list(SORT wanted)
if(NOT built STREQUAL wanted)
  message(FATAL_ERROR "cpack wrote the packages '${built}', not '${wanted}'")
endif()

foreach(package ${packages})
  file(GLOB deb_${package} ${WORK_DIR}/package/${package}_*.deb)
  execute_process(COMMAND ${LINTIAN} --no-tag-display-limit ${deb_${package}}
    OUTPUT_VARIABLE report ERROR_VARIABLE report RESULT_VARIABLE status)
  string(REGEX MATCHALL "(^|\n)E: [^\n]+" errors "${report}")
  if(errors)
    message(FATAL_ERROR "lintian reports errors on ${package}:${errors}")
  endif()
  execute_process(COMMAND ${DPKG_DEB} --field ${deb_${package}} Depends
    OUTPUT_VARIABLE depends_${package} OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(root_${package} ${WORK_DIR}/${package})
  run_or_fail(${DPKG_DEB} -x ${deb_${package}} ${root_${package}})
  if(NOT EXISTS ${root_${package}}/usr/share/doc/${package}/copyright)
    message(FATAL_ERROR "${package} holds no copyright file")
  endif()
endforeach()

# What each package states it needs, read from its binaries, and the packages it needs of these.
if(NOT depends_ellipsofield MATCHES "libc6" OR depends_ellipsofield MATCHES "ellipsofield")
  message(FATAL_ERROR "ellipsofield depends on '${depends_ellipsofield}'")
endif()
if(NOT depends_libellipsofield-dev MATCHES "^libellipsofield1 [(]= [0-9.]+-[0-9]+[)]$")
  message(FATAL_ERROR "libellipsofield-dev depends on '${depends_libellipsofield-dev}'")
endif()

# ellipsofield: the block, the runner and the runner's stand-in host, nothing of the library;
# under the library folder only the package's own folder.
set(root ${root_ellipsofield}/usr)
if(MODULE_CHECKED)
  check_module(${root}/${MODULEDIR}/ellipsofield.so)
endif()
check_man_page(${root})
file(GLOB shared_folder RELATIVE ${root}/${LIBDIR} ${root}/${LIBDIR}/*)
if(NOT shared_folder STREQUAL "ellipsofield")
  message(FATAL_ERROR "ellipsofield puts '${shared_folder}' in /usr/${LIBDIR}")
endif()
compare_with_build_tree(${root}/${BINDIR}/ellipsofield-sim)

# libellipsofield1: the shared library under its soname, and nothing to build with.
file(GLOB_RECURSE runtime_files RELATIVE ${root_libellipsofield1}/usr
  LIST_DIRECTORIES false ${root_libellipsofield1}/usr/*)
list(FILTER runtime_files EXCLUDE REGEX "^share/doc/libellipsofield1/")
list(SORT runtime_files)
if(NOT runtime_files STREQUAL "${LIBDIR}/libellipsofield.so.1;${LIBDIR}/libellipsofield.so.1.0.0")
  message(FATAL_ERROR "libellipsofield1 holds '${runtime_files}'")
endif()

# libellipsofield-dev with the library it depends on: the consumer through find_package and
# pkg-config, linked with no search path. The shared-library programs then run against
# libellipsofield1's root alone, the static one against nothing.
set(package_work ${WORK_DIR})
if(CONSUMER_CHECKED)
  set(WORK_DIR ${package_work}/consumer)
  set(RUNNER ${BUILD_RUNNER})
  include(${CONSUMER_DIR}/../consumer_points.cmake)
  file(MAKE_DIRECTORY ${WORK_DIR})
  set(develop ${WORK_DIR}/dev-root)
  run(${DPKG_DEB} -x ${deb_libellipsofield-dev} ${develop})
  run(${DPKG_DEB} -x ${deb_libellipsofield1} ${develop})
  run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/build -DCMAKE_PREFIX_PATH=${develop}/usr
      -DCMAKE_SKIP_RPATH=ON)
  run(${CMAKE_COMMAND} --build ${WORK_DIR}/build --target gravity_shared gravity_static)
  set(ENV{PKG_CONFIG_PATH} ${develop}/usr/${LIBDIR}/pkgconfig)
  run(pkg-config --cflags --libs ellipsofield)
  string(STRIP "${out}" flags)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  run(c++ -std=c++17 ${CONSUMER_DIR}/gravity_table.cpp ${flags} -o ${WORK_DIR}/gravity_pkgconfig)
  expected_gravity()
  check_program(${WORK_DIR}/build/gravity_shared ${root_libellipsofield1}/usr/${LIBDIR})
  check_program(${WORK_DIR}/gravity_pkgconfig ${root_libellipsofield1}/usr/${LIBDIR})
  check_program(${WORK_DIR}/build/gravity_static)
  message(STATUS "libellipsofield-dev and libellipsofield1: the consumer's values are the runner's")
endif()

if(PYTHON)
  # The same points through the packaged module and the build tree's; the packaged one must be
  # the one imported.
  set(program "import ellipsofield as e; print(e.__file__); print(repr(list(e.normal_gravity(\
[0.0, 1000.0, -50.0, 3e5], [0.0, 45.0, -91.0, 200.0], [0.0, 10.0, 190.0, 540.0]))))")
  set(packaged_dir ${root_python3-ellipsofield}/usr/${PYTHON_DIR})
  foreach(side packaged built)
    if(side STREQUAL "packaged")
      set(ENV{PYTHONPATH} ${packaged_dir})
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
  string(FIND "${packaged_out}" "${packaged_dir}/" packaged_place)
  if(NOT packaged_place EQUAL 0)
    message(FATAL_ERROR "the module imported is not the packaged one: ${packaged_out}")
  endif()
  if(NOT packaged_values MATCHES "^\\[9[.][0-9]+, 9[.]" OR
     NOT packaged_values STREQUAL built_values)
    message(FATAL_ERROR "the packaged module gives ${packaged_values}, the build tree's "
      "${built_values}")
  endif()
  foreach(typed py.typed _core.pyi)
    if(NOT EXISTS ${packaged_dir}/ellipsofield/${typed})
      message(FATAL_ERROR "python3-ellipsofield holds no ellipsofield/${typed}")
    endif()
  endforeach()
  message(STATUS "python3-ellipsofield: ${packaged_values}")
endif()
file(REMOVE_RECURSE ${package_work})

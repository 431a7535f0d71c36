# Installs the library's components into a fresh prefix, builds the consumer project against it
# through find_package and a program through pkg-config, runs each on the same points and
# checks every value against the runner's gravity column for those points.
# -DBUILD_DIR the project's build, -DLIBDIR its library directory under the prefix,
# -DCONSUMER_DIR the consumer's sources, -DWORK_DIR scratch, -DRUNNER ellipsofield-sim;
# -DPYTHON (optional) the interpreter the Python package is built for and -DPYTHON_DIR where it
# is installed under the prefix: the installed package must give the same values.
include(${CMAKE_CURRENT_LIST_DIR}/consumer_points.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

foreach(component library development)
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --component ${component} --prefix ${prefix})
endforeach()
foreach(installed include/ellipsofield/ellipsofield.h ${LIBDIR}/libellipsofield.so
        ${LIBDIR}/libellipsofield.so.1 ${LIBDIR}/libellipsofield.a
        ${LIBDIR}/cmake/ellipsofield/ellipsofieldConfigVersion.cmake
        ${LIBDIR}/pkgconfig/ellipsofield.pc)
  if(NOT EXISTS ${prefix}/${installed})
    message(FATAL_ERROR "not installed: ${installed}")
  endif()
endforeach()
# The library's components alone: neither the block's module nor the runner.
file(GLOB_RECURSE others ${prefix}/*ellipsofield.so ${prefix}/*ellipsofield-sim*)
list(FILTER others EXCLUDE REGEX "libellipsofield[.]so$")
if(others)
  message(FATAL_ERROR "the library's components installed more: ${others}")
endif()

run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/build -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)

set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
run(pkg-config --cflags --libs ellipsofield)
string(STRIP "${out}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
run(c++ -std=c++17 ${CONSUMER_DIR}/gravity_table.cpp ${flags} -Wl,-rpath,${prefix}/${LIBDIR}
    -o ${WORK_DIR}/gravity_pkgconfig)

expected_gravity()
foreach(program build/gravity_shared build/gravity_static gravity_pkgconfig)
  check_program(${WORK_DIR}/${program})
endforeach()

if(PYTHON)
  # The Python package is a component of its own, installed beside the library it is built on.
  # The runner's shortest text and Python's float read back to the same double.
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --component python --prefix ${prefix})
  set(ENV{PYTHONPATH} ${prefix}/${PYTHON_DIR})
  string(REPLACE "\n" " " expected_list "${expected}")
  execute_process(COMMAND ${PYTHON} -c
    "import ellipsofield as e, numpy as n; p = n.loadtxt('points.txt', delimiter=',');\
g = list(e.normal_gravity(*p.T, action='none')); x = [float(v) for v in '${expected_list}'.split()];\
print('same' if g == x and e.__file__.startswith('${prefix}') else (e.__file__, g))"
    WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT out STREQUAL "same\n")
    message(FATAL_ERROR "the installed Python module (${status}): ${out}${err}\nthe runner: ${expected}")
  endif()
endif()

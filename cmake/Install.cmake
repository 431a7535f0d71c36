# Every install rule of the project, by component; each component is one Debian package
# (cmake/Package.cmake):
#   block        ellipsofield: the module in lib/<multiarch>/ellipsofield/, the runner, its man
#                page, and the stand-in host library the runner links, kept beside the module;
#   library      libellipsofield1: the shared library libellipsofield.so.1;
#   development  libellipsofield-dev: the headers, the link name libellipsofield.so, the static
#                library, the CMake package and the pkg-config file;
#   python       python3-ellipsofield: the Python package, in Debian's dist-packages.
# Each component also installs share/doc/<package>/copyright.
include(CMakePackageConfigHelpers)

# The packages' version is the project's with a Debian revision, 1.0.0-1.
set(ELLIPSOFIELD_DEBIAN_REVISION 1)
set(ELLIPSOFIELD_DEBIAN_VERSION ${PROJECT_VERSION}-${ELLIPSOFIELD_DEBIAN_REVISION})
set(ELLIPSOFIELD_MAINTAINER "The ellipsofield authors <ellipsofield@example.org>")

set(ELLIPSOFIELD_DEBIAN_PACKAGE_block ellipsofield)
set(ELLIPSOFIELD_DEBIAN_PACKAGE_library libellipsofield${PROJECT_VERSION_MAJOR})
set(ELLIPSOFIELD_DEBIAN_PACKAGE_development libellipsofield-dev)
set(ELLIPSOFIELD_DEBIAN_PACKAGE_python python3-ellipsofield)
set(ELLIPSOFIELD_COMPONENTS block library development)
if(TARGET ellipsofield_python)
  list(APPEND ELLIPSOFIELD_COMPONENTS python)
endif()

# The block, the runner and the stand-in host. The runner finds the stand-in host library and
# the module from its own folder, wherever the prefix is.
install(TARGETS ellipsofield
  LIBRARY DESTINATION ${ELLIPSOFIELD_INSTALL_MODULEDIR} COMPONENT block)
set_target_properties(ellipsofield-sim PROPERTIES
  INSTALL_RPATH "$ORIGIN/${ELLIPSOFIELD_MODULE_DIR_FROM_BINDIR}")
install(TARGETS ellipsofield-sim
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT block)
install(TARGETS standin_host
  LIBRARY DESTINATION ${ELLIPSOFIELD_INSTALL_MODULEDIR} COMPONENT block NAMELINK_SKIP)
# Debian keeps manual pages and changelogs compressed at the highest level; -n leaves the time
# out, so the file is the same from every build.
find_program(ELLIPSOFIELD_GZIP gzip REQUIRED)
function(ellipsofield_gzip file)
  execute_process(COMMAND ${ELLIPSOFIELD_GZIP} -9nc ${file} OUTPUT_FILE ${file}.gz
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${file} failed (${status})")
  endif()
endfunction()
ellipsofield_gzip(${PROJECT_BINARY_DIR}/man/ellipsofield-sim.1)
install(FILES ${PROJECT_BINARY_DIR}/man/ellipsofield-sim.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT block)

# The C++ library: the shared object in its own package, the rest for development.
install(TARGETS ellipsofield_shared EXPORT ellipsofieldTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library
    NAMELINK_COMPONENT development)
install(TARGETS ellipsofield_static EXPORT ellipsofieldTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/ellipsofield
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/ellipsofield)
install(EXPORT ellipsofieldTargets NAMESPACE ellipsofield:: DESTINATION ${package_dir}
  COMPONENT development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/library/ellipsofieldConfig.cmake.in
  ${PROJECT_BINARY_DIR}/library/ellipsofieldConfig.cmake INSTALL_DESTINATION ${package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/library/ellipsofieldConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/library/ellipsofieldConfig.cmake
  ${PROJECT_BINARY_DIR}/library/ellipsofieldConfigVersion.cmake
  DESTINATION ${package_dir} COMPONENT development)

# The .pc file finds the prefix from where it lies, so an installed tree can be moved.
file(RELATIVE_PATH pc_prefix_from_pcfiledir ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig
  ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" pc_prefix_from_pcfiledir "${pc_prefix_from_pcfiledir}")
configure_file(${PROJECT_SOURCE_DIR}/library/ellipsofield.pc.in
  ${PROJECT_BINARY_DIR}/library/ellipsofield.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/library/ellipsofield.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)

# The Python package, where it was built: ellipsofield/ with its modules over the extension
# ellipsofield._core, the extension's stubs and py.typed.
if(TARGET ellipsofield_python)
  install(TARGETS ellipsofield_python
    LIBRARY DESTINATION ${ELLIPSOFIELD_PYTHON_INSTALL_DIR}/ellipsofield COMPONENT python)
  install(FILES ${ELLIPSOFIELD_PYTHON_FILES}
    DESTINATION ${ELLIPSOFIELD_PYTHON_INSTALL_DIR}/ellipsofield COMPONENT python)
endif()

# Each package's copyright, in Debian's machine-readable form, and its Debian changelog,
# compressed as Debian keeps it. The changelog is for the packages alone: a plain
# `cmake --install` leaves it out, an install of a named component (as CPack makes) has it.
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in
  ${PROJECT_BINARY_DIR}/debian/changelog.Debian @ONLY)
ellipsofield_gzip(${PROJECT_BINARY_DIR}/debian/changelog.Debian)
foreach(component IN LISTS ELLIPSOFIELD_COMPONENTS)
  set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${ELLIPSOFIELD_DEBIAN_PACKAGE_${component}})
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright DESTINATION ${doc_dir}
    COMPONENT ${component})
  install(FILES ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz DESTINATION ${doc_dir}
    COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()

# CPACK_STRIP_FILES strips the programs and shared objects of their symbols, as strip does by
# default. Debian's own packaging tools also drop the compiler's .comment and .note sections and
# strip static libraries of debugging data; a stripped install (cpack, cmake --install --strip)
# does the same here.
find_program(ELLIPSOFIELD_STRIP NAMES ${CMAKE_STRIP} strip)
function(ellipsofield_strip_sections target destination component)
  set(strip_options --remove-section=.comment --remove-section=.note)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    list(APPEND strip_options --strip-debug --enable-deterministic-archives)
  endif()
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${ELLIPSOFIELD_STRIP}\" ${strip_options}
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/$<TARGET_FILE_NAME:${target}>\"
        RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR \"strip $<TARGET_FILE_NAME:${target}> failed: \${status}\")
      endif()
    endif()" COMPONENT ${component})
endfunction()
if(ELLIPSOFIELD_STRIP)
  ellipsofield_strip_sections(ellipsofield ${ELLIPSOFIELD_INSTALL_MODULEDIR} block)
  ellipsofield_strip_sections(standin_host ${ELLIPSOFIELD_INSTALL_MODULEDIR} block)
  ellipsofield_strip_sections(ellipsofield-sim ${CMAKE_INSTALL_BINDIR} block)
  ellipsofield_strip_sections(ellipsofield_shared ${CMAKE_INSTALL_LIBDIR} library)
  ellipsofield_strip_sections(ellipsofield_static ${CMAKE_INSTALL_LIBDIR} development)
  if(TARGET ellipsofield_python)
    ellipsofield_strip_sections(ellipsofield_python ${ELLIPSOFIELD_PYTHON_INSTALL_DIR}/ellipsofield
      python)
  endif()
endif()

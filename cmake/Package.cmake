# One Debian package holding the block, the runner, and the library with its Python module:
# cpack -G DEB in the build folder. Its dependencies are read from the binaries by
# dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME ellipsofield)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ellipsofield")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "WGS 84 normal gravity block for a simulation host, runner, C++ library and Python module")
set(CPACK_PACKAGE_CONTACT "ellipsofield maintainers <ellipsofield@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL block runner library python)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The runner's stand-in host library is the package's own.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR})
if(ELLIPSOFIELD_PYTHON_RECOMMENDS)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "${ELLIPSOFIELD_PYTHON_RECOMMENDS}")
endif()
include(CPack)

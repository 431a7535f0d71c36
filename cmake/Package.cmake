# The Debian packages, one per install component (cmake/Install.cmake): cpack -G DEB in the
# build folder writes ellipsofield, libellipsofield1, libellipsofield-dev and, where the Python
# module was built, python3-ellipsofield. Each package's dependencies on other packages are read
# from its binaries by dpkg-shlibdeps; the ones between these packages are stated here.
set(CPACK_PACKAGE_NAME ellipsofield)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The ellipsofield authors")
set(CPACK_PACKAGE_CONTACT "${ELLIPSOFIELD_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL ${ELLIPSOFIELD_COMPONENTS})

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ELLIPSOFIELD_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The runner's stand-in host library is the ellipsofield package's own.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR})
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

# Each description's first line is the summary, the rest its long description; CPack indents
# the lines as the control file wants them.
set(CPACK_DEBIAN_BLOCK_PACKAGE_NAME ${ELLIPSOFIELD_DEBIAN_PACKAGE_block})
set(CPACK_COMPONENT_BLOCK_DESCRIPTION "WGS 84 normal gravity block for a simulation host
The block module ellipsofield.so computes WGS 84 normal gravity by the Taylor
series, the close approximation or the exact formulas, for a block-diagram
simulation host that loads it by name. The package also holds ellipsofield-sim,
which drives the block over a CSV trajectory through a stand-in host.")

set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME ${ELLIPSOFIELD_DEBIAN_PACKAGE_library})
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_COMPONENT_LIBRARY_DESCRIPTION "WGS 84 normal gravity - shared library
The block's normal gravity for C++ programs: the Taylor series, the close
approximation and the exact formulas over arrays, with the same bits as the
block. This package holds the shared library.")
# The package activates the loader's ldconfig trigger. CPack also writes a postinst and a postrm
# that run ldconfig for any library under /usr/lib; they are redundant and harmless.
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/debian/triggers)

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ${ELLIPSOFIELD_DEBIAN_PACKAGE_development})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
  "${ELLIPSOFIELD_DEBIAN_PACKAGE_library} (= ${ELLIPSOFIELD_DEBIAN_VERSION})")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "WGS 84 normal gravity - development files
The block's normal gravity for C++ programs: the Taylor series, the close
approximation and the exact formulas over arrays, with the same bits as the
block. This package holds the headers, the static library, the CMake package
(find_package(ellipsofield)) and the pkg-config file.")

set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME ${ELLIPSOFIELD_DEBIAN_PACKAGE_python})
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_COMPONENT_PYTHON_DESCRIPTION "WGS 84 normal gravity - Python 3 module
The block's normal gravity over NumPy arrays: the Taylor series, the close
approximation and the exact formulas, with the same bits as the block.")
if(ELLIPSOFIELD_PYTHON_DEPENDS)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "${ELLIPSOFIELD_PYTHON_DEPENDS}")
endif()

include(CPack)

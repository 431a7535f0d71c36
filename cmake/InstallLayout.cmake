# Where an installation keeps each part, relative to its prefix, by GNUInstallDirs. On Debian the
# libraries go to the multiarch folder (lib/x86_64-linux-gnu), which the loader, pkg-config and
# CMake search under /usr and /usr/local alike; a CMAKE_INSTALL_LIBDIR given with -D stays.
# The module and the runner's stand-in host have a folder of their own under it, as plug-ins and
# private libraries are kept; the runner finds both from its own folder, so a moved prefix keeps
# working.
if(NOT DEFINED CACHE{CMAKE_INSTALL_LIBDIR} AND CMAKE_LIBRARY_ARCHITECTURE
   AND EXISTS /etc/debian_version)
  set(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE} CACHE PATH
    "Object code libraries (lib/<multiarch> on Debian)")
endif()
include(GNUInstallDirs)
set(ELLIPSOFIELD_INSTALL_MODULEDIR ${CMAKE_INSTALL_LIBDIR}/ellipsofield)
file(RELATIVE_PATH ELLIPSOFIELD_MODULE_DIR_FROM_BINDIR
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${ELLIPSOFIELD_INSTALL_MODULEDIR})

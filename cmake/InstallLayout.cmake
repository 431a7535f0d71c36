# Where an installation keeps each part, relative to its prefix. The module has a folder of its
# own under the library folder, as plug-ins are kept; the runner and the stand-in host library
# are found from the runner's own folder, so a moved prefix keeps working.
include(GNUInstallDirs)
set(ELLIPSOFIELD_INSTALL_MODULEDIR ${CMAKE_INSTALL_LIBDIR}/ellipsofield)
file(RELATIVE_PATH ELLIPSOFIELD_MODULE_DIR_FROM_BINDIR
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${ELLIPSOFIELD_INSTALL_MODULEDIR})
file(RELATIVE_PATH ELLIPSOFIELD_LIBDIR_FROM_BINDIR
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})

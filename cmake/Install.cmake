# Install components:
#   block   ellipsofield.so in lib/ellipsofield/, all a host needs;
#   runner  bin/ellipsofield-sim, the stand-in host library in lib/, the runner's man page;
#   library the C++ library and the Python module.
# A rule elsewhere names one of these with COMPONENT and a destination from GNUInstallDirs.
install(TARGETS ellipsofield
  LIBRARY DESTINATION ${ELLIPSOFIELD_INSTALL_MODULEDIR} COMPONENT block)

# The runner finds the stand-in host library from its own folder, wherever the prefix is.
set_target_properties(ellipsofield-sim PROPERTIES
  INSTALL_RPATH "$ORIGIN/${ELLIPSOFIELD_LIBDIR_FROM_BINDIR}")
install(TARGETS ellipsofield-sim
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runner)
install(TARGETS standin_host
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runner)

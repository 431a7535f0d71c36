# GeographicLib, the independent implementation the tests and the bench compare the block with:
# found once, offered as the target ellipsofield_geographiclib. Debian ships a find module in
# its own folder rather than a package configuration.
find_package(GeographicLib CONFIG QUIET)
if(NOT GeographicLib_FOUND)
  list(APPEND CMAKE_MODULE_PATH /usr/share/cmake/geographiclib)
  find_package(GeographicLib MODULE)
endif()
if(NOT GeographicLib_FOUND)
  message(FATAL_ERROR
    "GeographicLib was not found. The gravity models' tests and the bench compare every method "
    "with its NormalGravity class; install it (Debian: apt-get install libgeographiclib-dev) or "
    "point CMAKE_PREFIX_PATH at it.")
endif()

add_library(ellipsofield_geographiclib INTERFACE)
target_include_directories(ellipsofield_geographiclib INTERFACE ${GeographicLib_INCLUDE_DIRS})
target_link_libraries(ellipsofield_geographiclib INTERFACE ${GeographicLib_LIBRARIES})

# The numeric code is tuned and measured at -O2, not CMake's -O3. That is the project's default
# for a Release build; a CMAKE_CXX_FLAGS_RELEASE given with -D, now or at an earlier configure,
# is the user's and stays as given.
if(DEFINED CACHE{CMAKE_CXX_FLAGS_RELEASE})
  set(ELLIPSOFIELD_RELEASE_FLAGS_GIVEN ON)
else()
  set(ELLIPSOFIELD_RELEASE_FLAGS_GIVEN OFF)
endif()

# Called right after project(), which has just made CMake's own default.
macro(ellipsofield_default_release_flags)
  if(NOT ELLIPSOFIELD_RELEASE_FLAGS_GIVEN)
    set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING
      "Flags used by the CXX compiler during RELEASE builds." FORCE)
  endif()
endmacro()

# Flags every target of the project links: warnings, the numeric rules and the sanitizers.
add_library(ellipsofield_flags INTERFACE)
target_compile_options(ellipsofield_flags INTERFACE
  -Wall -Wextra -Wpedantic
  # Results are compared bit for bit: no fused multiply-add may change a rounding.
  -ffp-contract=off
  $<$<BOOL:${ELLIPSOFIELD_WERROR}>:-Werror>)
# Every file that includes the lane types sees the same choice.
if(ELLIPSOFIELD_ONE_LANE)
  target_compile_definitions(ellipsofield_flags INTERFACE ELLIPSOFIELD_ONE_LANE)
endif()

if(ELLIPSOFIELD_SANITIZE AND ELLIPSOFIELD_TSAN)
  message(FATAL_ERROR "ELLIPSOFIELD_SANITIZE and ELLIPSOFIELD_TSAN exclude each other")
endif()
# A double converted to an integer beyond its range is undefined, but GCC's "undefined" group
# leaves that check out: it is named, so every conversion of a host value is watched.
if(ELLIPSOFIELD_SANITIZE)
  target_compile_options(ellipsofield_flags INTERFACE
    -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  target_link_options(ellipsofield_flags INTERFACE -fsanitize=address,undefined,float-cast-overflow)
endif()
if(ELLIPSOFIELD_TSAN)
  target_compile_options(ellipsofield_flags INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(ellipsofield_flags INTERFACE -fsanitize=thread)
endif()

# The block's code: everything hidden, so the module's only export is its entry point.
function(ellipsofield_block_code target)
  target_link_libraries(${target} PUBLIC ellipsofield_flags)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()

// LeakSanitizer's verdict on the heap as it stands, where the build has it (the ASan build on
// Linux); elsewhere the tests fall back on their own allocation counts.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define ELLIPSOFIELD_LEAK_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ELLIPSOFIELD_LEAK_SANITIZER 1
#endif
#endif

#ifdef ELLIPSOFIELD_LEAK_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

namespace ellipsofield::reliability {

constexpr bool kLeakSanitizerPresent =
#ifdef ELLIPSOFIELD_LEAK_SANITIZER
    true;
#else
    false;
#endif

// True when LeakSanitizer finds heap blocks that nothing points to any more; it prints them.
inline bool leaksFound() {
#ifdef ELLIPSOFIELD_LEAK_SANITIZER
  return __lsan_do_recoverable_leak_check() != 0;
#else
  return false;
#endif
}

}  // namespace ellipsofield::reliability

// Marks the library's public functions as exported from the shared library; everything else in
// it is hidden.
#pragma once

#define ELLIPSOFIELD_API __attribute__((visibility("default")))

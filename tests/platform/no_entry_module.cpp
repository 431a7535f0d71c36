// A module for the loader tests that loads but has no entry point.
extern "C" __attribute__((visibility("default"))) int notTheEntry() { return 1; }

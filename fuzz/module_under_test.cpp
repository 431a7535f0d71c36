/*
 * Loads the module once, calls it as an engine would and aborts the process when a result breaks a
 * rule. engineCall gets the entry from moduleEntry, and its checks go through require, so the run
 * ends at the first broken rule.
 */
#include "fuzz/module_under_test.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ellipsofield::fuzz {

standin::MexFunction moduleEntry() {
  static const standin::LoadedModule module =
      standin::LoadedModule::load(ELLIPSOFIELD_MODULE_DIR, "ellipsofield");
  return module.entry();
}

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "ellipsofield fuzz check failed: %s\n", what);
  std::abort();
}

void requireSaneStatus(const BlockInstance* S) {
  if (S->errorStatus == nullptr) return;
  // The longest text the block has is under 400 characters.
  require(strnlen(S->errorStatus, 1024) < 1024, "error status is not a short text");
}

void engineCall(BlockInstance* S, double flag) {
  // Owns the arrays until the call has returned; rightArgs only borrows them.
  const std::array<standin::ArrayPtr, 4> right = {standin::scalar(0.0), standin::emptyArray(),
                                                  standin::emptyArray(), standin::scalar(flag)};
  const mxArray* rightArgs[] = {right[0].get(), right[1].get(), right[2].get(), right[3].get()};
  // left[0] starts null so that a written result shows; left[1] carries the record in.
  mxArray* left[2] = {nullptr, reinterpret_cast<mxArray*>(S)};
  const auto failure = standin::callModule(moduleEntry(), -1, left, 4, rightArgs);
  require(!failure, "an engine call ended through mexErrMsgTxt");
  require(left[0] == nullptr, "an engine call wrote a left-hand result");
  requireSaneStatus(S);
}

}  // namespace ellipsofield::fuzz

// The compiled base of the package's NormalGravity class: it holds the library's evaluator and
// the range check for one set of settings, and answers a call on plain numbers without leaving
// C++. Any other call goes to the class's Python __call__.
#pragma once

#include <pybind11/pybind11.h>

#include "ellipsofield/normal_gravity.h"
#include "python/range_events.h"

namespace ellipsofield::python {

enum class Action : int { None = 1, Warning = 2, Error = 3 };  // the block's ACTION codes

struct Evaluator {
  NormalGravity gravity;
  RangeCheck check;
  Action action;
};

// Adds the type to the module as `name`.
void addEvaluatorType(pybind11::module_& module, const char* name);

// Gives the object, an instance of the type, its evaluator (replacing any it had).
void configureEvaluator(pybind11::handle object, const Settings& settings, Action action);

// The object's evaluator; TypeError when it is not an instance of the type, RuntimeError when
// it has none yet.
const Evaluator& evaluatorOf(pybind11::handle object);

// Makes `cls`, a Python subclass of the type, answer calls on numbers from C++ again: defining
// __call__ in Python put that function in the call slot.
void restoreFastCall(pybind11::handle cls);

}  // namespace ellipsofield::python

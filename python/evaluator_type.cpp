#include "python/evaluator_type.h"

#include <cstddef>
#include <new>
#include <optional>

namespace py = pybind11;

namespace ellipsofield::python {
namespace {

struct EvaluatorObject {
  PyObject_HEAD vectorcallfunc vectorcall;  // the call without an argument tuple
  std::optional<Evaluator> evaluator;
};

PyObject* vectorcallEvaluator(PyObject* self, PyObject* const* args, std::size_t nargsf,
                              PyObject* kwnames);

PyTypeObject evaluatorType;           // zero until addEvaluatorType fills it in
PyTypeObject* float64Type = nullptr;  // numpy.float64, whose layout starts as a float's

PyObject* newEvaluator(PyTypeObject* type, PyObject*, PyObject*) {
  PyObject* object = type->tp_alloc(type, 0);
  if (object != nullptr) {
    auto* evaluator = reinterpret_cast<EvaluatorObject*>(object);
    evaluator->vectorcall = vectorcallEvaluator;
    new (&evaluator->evaluator) std::optional<Evaluator>();
  }
  return object;
}

void deleteEvaluator(PyObject* object) {
  reinterpret_cast<EvaluatorObject*>(object)->evaluator.~optional();
  Py_TYPE(object)->tp_free(object);
}

// How an argument of the one-point call reads as a double.
enum class Plain { Number, Other, Overflow };

// A Python float or int (not a bool) as a double; Other for anything else, and Overflow, with
// OverflowError set, for an int beyond a double's range.
Plain plainNumber(PyObject* value, double& number) {
  if (PyFloat_CheckExact(value)) {
    number = PyFloat_AS_DOUBLE(value);
    return Plain::Number;
  }
  if (PyLong_CheckExact(value)) {
    number = PyLong_AsDouble(value);
    return number == -1.0 && PyErr_Occurred() ? Plain::Overflow : Plain::Number;
  }
  return Plain::Other;
}

// The Python __call__ of the object's class, called as it would have been.
PyObject* pythonCall(PyObject* self, PyObject* args, PyObject* kwargs) {
  PyObject* call = PyObject_GetAttrString(reinterpret_cast<PyObject*>(Py_TYPE(self)), "__call__");
  if (call == nullptr) return nullptr;
  PyObject* result = nullptr;
  if (PyFunction_Check(call)) {
    const Py_ssize_t n = PyTuple_GET_SIZE(args);
    PyObject* withSelf = PyTuple_New(n + 1);
    if (withSelf != nullptr) {
      Py_INCREF(self);
      PyTuple_SET_ITEM(withSelf, 0, self);
      for (Py_ssize_t i = 0; i < n; ++i) {
        PyObject* arg = PyTuple_GET_ITEM(args, i);
        Py_INCREF(arg);
        PyTuple_SET_ITEM(withSelf, i + 1, arg);
      }
      result = PyObject_Call(call, withSelf, kwargs);
      Py_DECREF(withSelf);
    }
  } else {
    PyErr_SetString(PyExc_TypeError, "ellipsofield: the evaluator's class has no __call__");
  }
  Py_DECREF(call);
  return result;
}

// The gravity of one point given as plain numbers inside every range the call would report
// on, as a numpy.float64; null with no error set when the call is not such a one (nor an int
// too large for a double, which sets OverflowError).
PyObject* onePointCall(PyObject* self, PyObject* const* args, Py_ssize_t n) {
  const auto& evaluator = reinterpret_cast<EvaluatorObject*>(self)->evaluator;
  if (!evaluator || float64Type == nullptr || (n != 2 && n != 3)) return nullptr;
  double point[3] = {0.0, 0.0, 0.0};  // height, latitude, longitude (None is 0)
  for (Py_ssize_t i = 0; i < n; ++i) {
    if (i == 2 && args[i] == Py_None) break;
    // No argument is read once one has overflowed: the C API is not called with an error set.
    if (plainNumber(args[i], point[i]) != Plain::Number) return nullptr;
  }
  const double h = point[0], lat = point[1], lon = point[2];
  if (evaluator->action != Action::None && !evaluator->check.inRange(h, lat, lon)) return nullptr;
  const double g = evaluator->gravity(h, lat, lon);
  PyObject* result = float64Type->tp_alloc(float64Type, 0);
  if (result != nullptr) reinterpret_cast<PyFloatObject*>(result)->ob_fval = g;
  return result;
}

// A call without keywords on plain numbers is the one-point call; anything else goes to the
// class's Python __call__.
PyObject* callEvaluator(PyObject* self, PyObject* args, PyObject* kwargs) {
  if (kwargs == nullptr || PyDict_GET_SIZE(kwargs) == 0) {
    PyObject* result = onePointCall(self, &PyTuple_GET_ITEM(args, 0), PyTuple_GET_SIZE(args));
    if (result != nullptr || PyErr_Occurred()) return result;
  }
  return pythonCall(self, args, kwargs);
}

PyObject* vectorcallEvaluator(PyObject* self, PyObject* const* args, std::size_t nargsf,
                              PyObject* kwnames) {
  const Py_ssize_t n = PyVectorcall_NARGS(nargsf);
  if (kwnames == nullptr || PyTuple_GET_SIZE(kwnames) == 0) {
    PyObject* result = onePointCall(self, args, n);
    if (result != nullptr || PyErr_Occurred()) return result;
  }
  // Keywords, arrays or a value out of range: the tuple and dict the Python __call__ takes.
  PyObject* positional = PyTuple_New(n);
  if (positional == nullptr) return nullptr;
  for (Py_ssize_t i = 0; i < n; ++i) {
    Py_INCREF(args[i]);
    PyTuple_SET_ITEM(positional, i, args[i]);
  }
  PyObject* keywords = nullptr;
  if (kwnames != nullptr && PyTuple_GET_SIZE(kwnames) > 0) {
    keywords = PyDict_New();
    for (Py_ssize_t k = 0; keywords != nullptr && k < PyTuple_GET_SIZE(kwnames); ++k) {
      if (PyDict_SetItem(keywords, PyTuple_GET_ITEM(kwnames, k), args[n + k]) < 0) {
        Py_CLEAR(keywords);
      }
    }
    if (keywords == nullptr) {
      Py_DECREF(positional);
      return nullptr;
    }
  }
  PyObject* result = pythonCall(self, positional, keywords);
  Py_DECREF(positional);
  Py_XDECREF(keywords);
  return result;
}

EvaluatorObject* asEvaluatorObject(py::handle object) {
  if (!PyObject_TypeCheck(object.ptr(), &evaluatorType)) {
    throw py::type_error("ellipsofield: not an evaluator");
  }
  return reinterpret_cast<EvaluatorObject*>(object.ptr());
}

}  // namespace

void addEvaluatorType(py::module_& module, const char* name) {
  static const std::string qualified = std::string(PyModule_GetName(module.ptr())) + "." + name;
  Py_SET_REFCNT(&evaluatorType, 1);
  evaluatorType.tp_name = qualified.c_str();
  evaluatorType.tp_basicsize = sizeof(EvaluatorObject);
  evaluatorType.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE | Py_TPFLAGS_HAVE_VECTORCALL;
  evaluatorType.tp_vectorcall_offset = offsetof(EvaluatorObject, vectorcall);
  evaluatorType.tp_doc = "The compiled base of NormalGravity: one set of settings, checked once.";
  evaluatorType.tp_new = newEvaluator;
  evaluatorType.tp_dealloc = deleteEvaluator;
  evaluatorType.tp_call = callEvaluator;
  if (PyType_Ready(&evaluatorType) < 0) throw py::error_already_set();
  py::object float64 = py::module_::import("numpy").attr("float64");
  if (!PyType_Check(float64.ptr()) ||
      !PyType_IsSubtype(reinterpret_cast<PyTypeObject*>(float64.ptr()), &PyFloat_Type)) {
    throw py::import_error("ellipsofield: numpy.float64 is no float here");
  }
  float64Type = reinterpret_cast<PyTypeObject*>(float64.release().ptr());
  Py_INCREF(&evaluatorType);
  module.add_object(
      name, py::reinterpret_borrow<py::object>(reinterpret_cast<PyObject*>(&evaluatorType)));
}

void configureEvaluator(py::handle object, const Settings& settings, Action action) {
  std::optional<Evaluator>& evaluator = asEvaluatorObject(object)->evaluator;
  NormalGravity gravity(settings);  // throws, leaving the object as it was, for a bad setting
  evaluator.emplace(Evaluator{std::move(gravity), RangeCheck(settings), action});
}

const Evaluator& evaluatorOf(py::handle object) {
  const std::optional<Evaluator>& evaluator = asEvaluatorObject(object)->evaluator;
  if (!evaluator) throw std::runtime_error("ellipsofield: the evaluator was never configured");
  return *evaluator;
}

void restoreFastCall(py::handle cls) {
  if (!PyType_Check(cls.ptr()) ||
      !PyType_IsSubtype(reinterpret_cast<PyTypeObject*>(cls.ptr()), &evaluatorType)) {
    throw py::type_error("ellipsofield: not a subclass of the evaluator");
  }
  auto* type = reinterpret_cast<PyTypeObject*>(cls.ptr());
  type->tp_call = callEvaluator;
  // A class with a Python __call__ inherits no vectorcall; its instances hold the pointer.
  type->tp_vectorcall_offset = offsetof(EvaluatorObject, vectorcall);
  type->tp_flags |= Py_TPFLAGS_HAVE_VECTORCALL;
  PyType_Modified(type);
}

}  // namespace ellipsofield::python

#include "python/evaluator_type.h"

#include <new>
#include <optional>

namespace py = pybind11;

namespace ellipsofield::python {
namespace {

struct EvaluatorObject {
  PyObject_HEAD std::optional<Evaluator> evaluator;
};

PyTypeObject evaluatorType;           // zero until addEvaluatorType fills it in
PyTypeObject* float64Type = nullptr;  // numpy.float64, whose layout starts as a float's

PyObject* newEvaluator(PyTypeObject* type, PyObject*, PyObject*) {
  PyObject* object = type->tp_alloc(type, 0);
  if (object != nullptr)
    new (&reinterpret_cast<EvaluatorObject*>(object)->evaluator) std::optional<Evaluator>();
  return object;
}

void deleteEvaluator(PyObject* object) {
  reinterpret_cast<EvaluatorObject*>(object)->evaluator.~optional();
  Py_TYPE(object)->tp_free(object);
}

// A Python float or int (not a bool) as a double; false, with no error set, for anything else.
// An int beyond a double's range sets OverflowError.
bool plainNumber(PyObject* value, double& number) {
  if (PyFloat_CheckExact(value)) {
    number = PyFloat_AS_DOUBLE(value);
    return true;
  }
  if (PyLong_CheckExact(value)) {
    number = PyLong_AsDouble(value);
    return true;
  }
  return false;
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

// One point given as plain numbers, without keywords, inside every range the call would report
// on: the library's one-point call, the result a numpy.float64. Anything else: the class's
// Python __call__.
PyObject* callEvaluator(PyObject* self, PyObject* args, PyObject* kwargs) {
  const auto& evaluator = reinterpret_cast<EvaluatorObject*>(self)->evaluator;
  const Py_ssize_t n = PyTuple_GET_SIZE(args);
  double h, lat, lon = 0.0;
  if (evaluator && float64Type != nullptr && (kwargs == nullptr || PyDict_GET_SIZE(kwargs) == 0) &&
      (n == 2 || n == 3) && plainNumber(PyTuple_GET_ITEM(args, 0), h) &&
      plainNumber(PyTuple_GET_ITEM(args, 1), lat) &&
      (n == 2 || PyTuple_GET_ITEM(args, 2) == Py_None ||
       plainNumber(PyTuple_GET_ITEM(args, 2), lon))) {
    if (PyErr_Occurred()) return nullptr;  // an int too large for a double
    if (evaluator->action == Action::None || evaluator->check.inRange(h, lat, lon)) {
      const double g = evaluator->gravity(h, lat, lon);
      PyObject* result = float64Type->tp_alloc(float64Type, 0);
      if (result != nullptr) reinterpret_cast<PyFloatObject*>(result)->ob_fval = g;
      return result;
    }
  }
  if (PyErr_Occurred()) return nullptr;
  return pythonCall(self, args, kwargs);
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
  evaluatorType.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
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
  reinterpret_cast<PyTypeObject*>(cls.ptr())->tp_call = callEvaluator;
}

}  // namespace ellipsofield::python

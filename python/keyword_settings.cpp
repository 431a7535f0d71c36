#include "python/keyword_settings.h"

#include <pybind11/stl.h>

#include <iterator>
#include <string>
#include <tuple>

#include "models/action_table.h"
#include "models/method_table.h"
#include "models/parameter_rules.h"
#include "models/unit_table.h"
#include "python/ellipsoid_keyword.h"

namespace py = pybind11;

namespace ellipsofield::python {
namespace {

// The bare class name without its module: a numpy.ndarray is reported as "ndarray".
std::string typeName(const py::handle& value) {
  return py::str(py::type::handle_of(value).attr("__name__"));
}

std::string textKeyword(const py::handle& value, const char* keyword) {
  if (!py::isinstance<py::str>(value)) {
    throw py::type_error(std::string(keyword) + " must be a str, not " + typeName(value));
  }
  return value.cast<std::string>();
}

// numpy.bool_, looked up once: a switch keyword is read at every evaluator made.
py::handle numpyBoolType() {
  static PyObject* type = nullptr;  // held for the life of the process
  if (type == nullptr) {
    type = py::object(py::module_::import("numpy").attr("bool_")).release().ptr();
  }
  return type;
}

bool switchKeyword(const py::handle& value, const char* keyword) {
  // numpy.bool_ is no subclass of bool, but is as plainly a truth value.
  if (PyBool_Check(value.ptr()) || py::isinstance(value, numpyBoolType())) {
    return py::cast<bool>(value);
  }
  throw py::type_error(std::string(keyword) + " must be a bool, not " + typeName(value));
}

// The block's message for the refusal, with the Python spelling of the choices.
[[noreturn]] void refuse(Refusal refusal, const std::string& choices, const std::string& given) {
  throw py::value_error(std::string(refusalMessage(refusal)) + " (" + choices + ", not '" + given +
                        "')");
}

// keyword="first", "second" or "last": the names of a table's entries in its order.
template <typename Table>
std::string namesOf(const char* keyword, const Table& table) {
  std::string names = std::string(keyword) + "=";
  for (std::size_t k = 0; k < std::size(table); ++k) {
    if (k > 0) names += k + 1 == std::size(table) ? " or " : ", ";
    names += std::string("\"") + table[k].name + "\"";
  }
  return names;
}

Method methodKeyword(const py::handle& value) {
  const std::string name = textKeyword(value, "method");
  const MethodTraits* method = methodNamed(name);
  if (method == nullptr) refuse(Refusal::Model, namesOf("method", kMethods), name);
  return static_cast<Method>(method->method);
}

Units unitsKeyword(const py::handle& value) {
  const std::string name = textKeyword(value, "units");
  const UnitTraits* units = unitSystemNamed(name);
  if (units == nullptr) refuse(Refusal::Units, namesOf("units", kUnitSystems), name);
  return static_cast<Units>(units->units);
}

// The package turns every form of a date into (year, month, day), the month 0 for one that is
// no month, or None.
std::optional<Date> dateKeyword(const py::handle& value) {
  if (value.is_none()) return std::nullopt;
  const auto [year, month, day] = value.cast<std::tuple<double, int, double>>();
  return Date{month, day, year};
}

}  // namespace

Action actionKeyword(const py::handle& value) {
  const std::string name = textKeyword(value, "action");
  const ActionTraits* action = actionNamed(name);
  if (action == nullptr) refuse(Refusal::Action, namesOf("action", kActions), name);
  return static_cast<Action>(action->code);
}

Settings keywordSettings(const py::handle& method, const py::handle& units,
                         const py::handle& atmosphere, const py::handle& precessingDate,
                         const py::handle& centrifugal, const py::handle& ellipsoid) {
  Settings settings;
  // The keywords are read in this order, so when several are wrong the first one here is the one
  // reported.
  settings.method = methodKeyword(method);
  settings.units = unitsKeyword(units);
  settings.atmosphere = switchKeyword(atmosphere, "atmosphere");
  settings.precessingDate = dateKeyword(precessingDate);
  settings.centrifugal = switchKeyword(centrifugal, "centrifugal");
  settings.ellipsoid = ellipsoidKeyword(ellipsoid);
  return settings;
}

}  // namespace ellipsofield::python

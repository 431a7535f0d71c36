#include "python/keyword_settings.h"

#include <pybind11/stl.h>

#include <string>
#include <tuple>

#include "ellipsofield/normal_gravity.h"
#include "models/parameter_rules.h"
#include "python/ellipsoid_keyword.h"

namespace py = pybind11;

namespace ellipsofield::python {
namespace {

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

// The block's message for a code its check refuses, with the Python spelling of the choices.
[[noreturn]] void refuse(Settings settings, const char* choices, const std::string& given) {
  try {
    NormalGravity{settings};
  } catch (const SettingsError& e) {
    throw py::value_error(std::string(e.what()) + " (" + choices + ", not '" + given + "')");
  }
  throw py::value_error(std::string(choices) + ", not '" + given + "'");
}

Method methodKeyword(const py::handle& value) {
  const std::string name = textKeyword(value, "method");
  if (name == "exact") return Method::Exact;
  if (name == "close") return Method::CloseApproximation;
  if (name == "taylor") return Method::TaylorSeries;
  Settings refused;
  refused.method = Method{0};
  refuse(refused, "method=\"taylor\", \"close\" or \"exact\"", name);
}

Units unitsKeyword(const py::handle& value) {
  const std::string name = textKeyword(value, "units");
  if (name == "metric") return Units::Metric;
  if (name == "english") return Units::English;
  Settings refused;
  refused.units = Units{0};
  refuse(refused, "units=\"metric\" or \"english\"", name);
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
  if (name == "none") return Action::None;
  if (name == "warning") return Action::Warning;
  if (name == "error") return Action::Error;
  throw py::value_error(std::string(kActionMessage) +
                        " (action=\"none\", \"warning\" or \"error\", not '" + name + "')");
}

Settings keywordSettings(const py::handle& method, const py::handle& units,
                         const py::handle& atmosphere, const py::handle& precessingDate,
                         const py::handle& centrifugal, const py::handle& ellipsoid) {
  Settings settings;
  settings.method = methodKeyword(method);
  settings.units = unitsKeyword(units);
  settings.atmosphere = switchKeyword(atmosphere, "atmosphere");
  settings.precessingDate = dateKeyword(precessingDate);
  settings.centrifugal = switchKeyword(centrifugal, "centrifugal");
  settings.ellipsoid = ellipsoidKeyword(ellipsoid);
  return settings;
}

}  // namespace ellipsofield::python

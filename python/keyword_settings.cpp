#include "python/keyword_settings.h"

#include <iterator>
#include <string>

#include "models/method_table.h"
#include "models/parameter_rules.h"
#include "models/unit_table.h"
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

bool switchKeyword(const py::handle& value, const char* keyword) {
  // numpy.bool_ is no subclass of bool, but is as plainly a truth value.
  if (PyBool_Check(value.ptr()) ||
      py::isinstance(value, py::module_::import("numpy").attr("bool_"))) {
    return py::cast<bool>(value);
  }
  throw py::type_error(std::string(keyword) + " must be a bool, not " + typeName(value));
}

double realNumber(const py::handle& value, const char* what) {
  if (PyBool_Check(value.ptr()) || !(PyFloat_Check(value.ptr()) || PyLong_Check(value.ptr()) ||
                                     py::hasattr(value, "__float__"))) {
    throw py::type_error(std::string(what) + " must be a real number, not " + typeName(value));
  }
  return py::cast<double>(py::float_(py::reinterpret_borrow<py::object>(value)));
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

std::optional<Date> dateKeyword(const py::handle& value) {
  if (value.is_none()) return std::nullopt;
  py::module_ datetime = py::module_::import("datetime");
  if (py::isinstance(value, datetime.attr("date"))) {
    Date date{value.attr("month").cast<int>(), value.attr("day").cast<double>(),
              value.attr("year").cast<double>()};
    if (py::isinstance(value, datetime.attr("datetime"))) {
      const double seconds =
          value.attr("hour").cast<double>() * 3600.0 + value.attr("minute").cast<double>() * 60.0 +
          value.attr("second").cast<double>() + value.attr("microsecond").cast<double>() * 1e-6;
      date.day += seconds / 86400.0;
    }
    return date;
  }
  if (py::isinstance<py::tuple>(value) && py::len(value) == 3) {
    const py::tuple t = py::reinterpret_borrow<py::tuple>(value);
    const py::handle month = t[1];
    if (PyBool_Check(month.ptr()) || !PyLong_Check(month.ptr())) {
      throw py::type_error("the month of precessing_date must be an int, not " + typeName(month));
    }
    // A month beyond an int, or beyond a long long, is no month: it meets the block's month
    // check as 0 does.
    int overflow = 0;
    const long long m = PyLong_AsLongLongAndOverflow(month.ptr(), &overflow);
    if (m == -1 && PyErr_Occurred()) throw py::error_already_set();
    const int code = overflow == 0 && m >= 1 && m <= 12 ? static_cast<int>(m) : 0;
    return Date{code, realNumber(t[2], "the day of precessing_date"),
                realNumber(t[0], "the year of precessing_date")};
  }
  throw py::type_error(
      "precessing_date must be None, a datetime.date or datetime, a numpy.datetime64, a "
      "\"YYYY-MM-DD\" string or a (year, month, day) tuple, not " +
      typeName(value));
}

}  // namespace

Action actionKeyword(const py::handle& value) {
  const std::string name = textKeyword(value, "action");
  if (name == "none") return Action::None;
  if (name == "warning") return Action::Warning;
  if (name == "error") return Action::Error;
  refuse(Refusal::Action, "action=\"none\", \"warning\" or \"error\"", name);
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

/*
 * Turns Python values into the library's Ellipsoid, or checks a set of constants and gives back
 * only the flattening. Both ways build the ellipsoid from its four main constants and then add the
 * two optional ones through one helper, so the library applies its own checks in either case.
 */
#include "python/ellipsoid_keyword.h"

#include <string>

namespace py = pybind11;

namespace ellipsofield::python {
namespace {

Ellipsoid withOptionalConstants(Ellipsoid ellipsoid, const py::handle& gmWithoutAtmosphere,
                                const py::handle& precessingRotationRateBase) {
  // None leaves the ellipsoid's own value in place; a number yields a changed copy.
  if (!gmWithoutAtmosphere.is_none()) {
    ellipsoid = ellipsoid.withGmWithoutAtmosphere(gmWithoutAtmosphere.cast<double>());
  }
  if (!precessingRotationRateBase.is_none()) {
    ellipsoid = ellipsoid.withPrecessingRotationRateBase(precessingRotationRateBase.cast<double>());
  }
  return ellipsoid;
}

}  // namespace

Ellipsoid ellipsoidKeyword(const py::handle& value) {
  if (py::isinstance<py::str>(value)) {
    const std::string name = value.cast<std::string>();
    if (name == "WGS84") return Ellipsoid::WGS84();
    if (name == "GRS80") return Ellipsoid::GRS80();
    throw py::value_error(
        "ellipsoid must be \"WGS84\", \"GRS80\" or an ellipsofield.Ellipsoid, "
        "not '" +
        name + "'");
  }
  // Any object with this marker attribute is accepted, so the Python class need not be known here.
  if (!py::hasattr(value, "_ellipsofield_ellipsoid")) {
    throw py::type_error("ellipsoid must be a str or an ellipsofield.Ellipsoid, not " +
                         std::string(py::str(py::type::handle_of(value).attr("__name__"))));
  }
  // The shape is read from f alone; checkedFlattening is what turns a J2 into it.
  const Ellipsoid defined = Ellipsoid::fromFlattening(
      value.attr("a").cast<double>(), value.attr("f").cast<double>(),
      value.attr("gm").cast<double>(), value.attr("omega").cast<double>());
  return withOptionalConstants(defined, value.attr("gm_without_atmosphere"),
                               value.attr("precessing_rotation_rate_base"));
}

double checkedFlattening(double a, const py::handle& f, const py::handle& j2, double gm,
                         double omega, const py::handle& gmWithoutAtmosphere,
                         const py::handle& precessingRotationRateBase) {
  // Equal answers mean both were given or neither was.
  if (f.is_none() == j2.is_none()) {
    throw py::type_error("an Ellipsoid takes one of f and j2");
  }
  const Ellipsoid defined = f.is_none() ? Ellipsoid::fromJ2(a, j2.cast<double>(), gm, omega)
                                        : Ellipsoid::fromFlattening(a, f.cast<double>(), gm, omega);
  // The result is dropped: the call only lets the library refuse a bad optional constant.
  withOptionalConstants(defined, gmWithoutAtmosphere, precessingRotationRateBase);
  return defined.flattening();
}

}  // namespace ellipsofield::python

// The Python module ellipsofield: normal_gravity over scalars and NumPy arrays, with the
// library's values.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ellipsofield/normal_gravity.h"
#include "python/keyword_settings.h"

namespace py = pybind11;

namespace ellipsofield::python {
namespace {

using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;

// A Python int or float, which takes the one-point road without NumPy.
bool isPlainNumber(const py::handle& value) {
  // The exact checks leave out subclasses: a bool goes on to asDoubles, which refuses its dtype,
  // and a numpy.float64 is handled as an array of no dimensions.
  return PyFloat_CheckExact(value.ptr()) || PyLong_CheckExact(value.ptr());
}

// The input as contiguous doubles: a C-contiguous float64 array as it is, without a copy; an
// array or sequence of another real dtype converted.
Doubles asDoubles(const py::handle& value, const char* name) {
  // ensure gives a null array, with the Python error cleared, for a value NumPy cannot convert;
  // 'O' then sends it to the same TypeError as an object array. The kind is tested before the
  // conversion below, because forcecast would also turn booleans into doubles.
  const py::array array = py::array::ensure(value);
  const char kind = array ? array.dtype().kind() : 'O';
  if (kind != 'f' && kind != 'i' && kind != 'u') {
    const std::string dtype = array ? std::string(py::str(array.dtype()))
                                    : std::string(py::str(py::type::handle_of(value)));
    throw py::type_error(std::string(name) + " must be real numbers, not " + dtype);
  }
  // A float64 array that is not C-contiguous, such as a slice with a step, is copied here too.
  // Integers beyond 2^53 may be rounded.
  return Doubles::ensure(array);
}

// Checks the settings first, then that a needed longitude is there, and only then looks at the
// inputs. Plain numbers are answered at once; everything else is brought to contiguous arrays of
// one shape and computed in a single library call.
py::object normalGravity(const py::handle& height, const py::handle& latitude,
                         const py::handle& longitude, const py::handle& method,
                         const py::handle& units, const py::handle& atmosphere,
                         const py::handle& precessingDate, const py::handle& centrifugal) {
  const Settings settings = keywordSettings(method, units, atmosphere, precessingDate, centrifugal);
  const bool readsLongitude = settings.method != Method::TaylorSeries;
  if (readsLongitude && longitude.is_none()) {
    throw py::type_error("longitude is needed by the close and exact methods");
  }
  const NormalGravity gravity(settings);
  // Differs from readsLongitude when the Taylor series is given a longitude: its values go unread
  // in the array call, but it is still checked and still takes part in broadcasting. Two numbers
  // and a longitude of 5 elements then give 5 equal results.
  const bool withLongitude = !longitude.is_none();

  // One input that is not a plain number sends them all down the array road.
  if (isPlainNumber(height) && isPlainNumber(latitude) &&
      (!withLongitude || isPlainNumber(longitude))) {
    return py::float_(gravity(height.cast<double>(), latitude.cast<double>(),
                              withLongitude ? longitude.cast<double>() : 0.0));
  }

  std::vector<Doubles> inputs{asDoubles(height, "height"), asDoubles(latitude, "latitude")};
  if (withLongitude) inputs.push_back(asDoubles(longitude, "longitude"));
  bool sameShape = true;
  for (const Doubles& input : inputs) {
    // The dimension counts are compared first, so that std::equal does not run past the end of the
    // first input's shape.
    sameShape = sameShape && input.ndim() == inputs[0].ndim() &&
                std::equal(input.shape(), input.shape() + input.ndim(), inputs[0].shape());
  }
  if (!sameShape) {
    // Only inputs that broadcasting stretches are copied, into contiguous arrays of the shape.
    py::tuple arrays(inputs.size());
    for (std::size_t k = 0; k < inputs.size(); ++k) arrays[k] = inputs[k];
    // Shapes that do not fit together raise NumPy's ValueError here. Heights of shape (2, 1) and
    // latitudes of shape (3,) both come back as (2, 3) views; neither is contiguous, so ensure
    // copies each into 6 doubles.
    const py::tuple broadcast = py::module_::import("numpy").attr("broadcast_arrays")(*arrays);
    for (std::size_t k = 0; k < inputs.size(); ++k) inputs[k] = Doubles::ensure(broadcast[k]);
  }
  const Doubles& first = inputs[0];
  // All inputs have the same shape by now, so the first one's serves for the result, and one flat
  // index n runs over them all in C order.
  Doubles result(std::vector<py::ssize_t>(first.shape(), first.shape() + first.ndim()));
  const std::size_t n = static_cast<std::size_t>(result.size());
  const double* h = inputs[0].data();
  const double* lat = inputs[1].data();
  const double* lon = withLongitude ? inputs[2].data() : nullptr;
  double* out = result.mutable_data();
  {
    // The pointers were taken while the GIL was held, and inputs and result keep their arrays
    // alive until it is back.
    py::gil_scoped_release release;
    gravity(h, lat, readsLongitude ? lon : nullptr, out, n);
  }
  // No dimensions means that every input was a single value, for instance a numpy.float64 or an
  // array of shape (), and the caller gets a Python float.
  if (result.ndim() == 0) return py::float_(*result.data());
  return std::move(result);
}

}  // namespace
}  // namespace ellipsofield::python

PYBIND11_MODULE(ellipsofield, module) {
  namespace py = pybind11;
  using namespace pybind11::literals;
  module.doc() =
      "WGS 84 normal gravity by the Taylor series, the close approximation and the exact "
      "formulas: the values of the ellipsofield block with ACTION None, bit for bit.";
  module.attr("__version__") = ELLIPSOFIELD_VERSION;
  // The defaults are stored as Python objects and pass through keywordSettings like given values.
  // The signature in the text below repeats them, so the two must be changed together.
  module.def("normal_gravity", &ellipsofield::python::normalGravity, "height"_a, "latitude"_a,
             "longitude"_a = py::none(), py::kw_only(), "method"_a = "exact", "units"_a = "metric",
             "atmosphere"_a = true, "precessing_date"_a = py::none(), "centrifugal"_a = true,
             R"(normal_gravity(height, latitude, longitude=None, *, method="exact",
               units="metric", atmosphere=True, precessing_date=None, centrifugal=True)

Magnitude of WGS 84 normal gravity, m/s2 (ft/s2 with units="english").

height     height above the ellipsoid, m (ft with units="english")
latitude   geodetic latitude, degrees
longitude  longitude, degrees; needed by "close" and "exact", not read by "taylor"

The inputs are numbers or arrays of real numbers, broadcast together; any other dtype is
converted to float64, and a C-contiguous float64 array is read in place. The result is a
float for numbers, else a float64 array of the broadcast shape. As the block with ACTION None
does, latitudes beyond +-90 degrees and longitudes beyond +-180 are wrapped, and heights below
the ellipsoid or above 20000 m are used as they are.

method            "exact", "close" (close approximation) or "taylor" (Taylor series)
units             "metric" or "english"
atmosphere        False leaves the mass of the atmosphere out of GM
precessing_date   None, or the date of a precessing reference frame's rotation rate: a
                  datetime.date (a datetime's time of day counts as a fraction of the day)
                  or a (year, month, day) tuple whose day may carry a fraction
centrifugal       False leaves the centrifugal terms out ("close" and "exact")

Raises ValueError, with the block's message, for a setting the block would refuse, and
TypeError for an argument of the wrong type. The GIL is released while arrays are computed.)");
}

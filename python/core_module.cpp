// ellipsofield._core, the compiled half of the package: the evaluator type, its settings from
// the keywords, and the evaluation of broadcast arrays with the range policy's tallies. The
// package's __init__.py gives the signatures, the documentation and the dispatch on inputs.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>
#include <tuple>
#include <vector>

#include "models/method_table.h"
#include "models/unit_table.h"
#include "python/broadcast_call.h"
#include "python/ellipsoid_keyword.h"
#include "python/evaluator_type.h"
#include "python/keyword_settings.h"
#include "python/vector_call.h"

namespace py = pybind11;

namespace ellipsofield::python {
namespace {

// An operand the package prepared: aligned native doubles whose shape broadcasts to the
// output's, read in place. Its dimensions align with the output's last ones; a dimension it
// lacks or holds once is read with stride 0.
StridedDoubles operandOf(const py::array& array, const std::vector<std::ptrdiff_t>& shape,
                         const char* name) {
  const bool doubles = array.dtype().is(py::dtype::of<double>());
  const auto ndim = static_cast<std::size_t>(array.ndim());
  // The elements are later reached through double pointers, hence the dtype and alignment checks.
  // The dimension check must come before lead is computed, as that unsigned subtraction would wrap
  // for an operand with more dimensions than the output.
  if (!doubles || !(array.flags() & py::detail::npy_api::NPY_ARRAY_ALIGNED_) ||
      ndim > shape.size()) {
    throw py::value_error(std::string("ellipsofield: ") + name +
                          " is not an aligned float64 array that broadcasts to the output");
  }
  // Stride 0 repeats the operand along a dimension. For an output of shape (4, 3), a contiguous
  // operand of shape (3,) has lead 1 and gets strides {0, 8}; one of shape (4, 1) gets {8, 0}.
  std::vector<std::ptrdiff_t> strides(shape.size(), 0);
  const std::size_t lead = shape.size() - ndim;
  for (std::size_t d = 0; d < ndim; ++d) {
    const auto extent = static_cast<std::ptrdiff_t>(array.shape(static_cast<py::ssize_t>(d)));
    if (extent == shape[lead + d]) {
      strides[lead + d] = array.strides(static_cast<py::ssize_t>(d));
    } else if (extent != 1) {
      throw py::value_error(std::string("ellipsofield: ") + name +
                            " does not broadcast to the output's shape");
    }
  }
  // The cast drops const because inputs and output share one struct; only the output is written
  // through it. No reference is taken, so the array must outlive the evaluation.
  return StridedDoubles{static_cast<char*>(const_cast<void*>(array.data())), std::move(strides)};
}

// One event kind's tally: (kind, count, first flat index, warning text, error text or None).
using EventRecord = std::tuple<int, std::int64_t, std::int64_t, std::string, py::object>;

std::vector<EventRecord> evaluate(py::handle evaluatorObject, const py::array& height,
                                  const py::array& latitude, const py::object& longitude,
                                  py::array& gravity, int workers, int pass) {
  const Evaluator& evaluator = evaluatorOf(evaluatorObject);
  if (!gravity.writeable()) throw py::value_error("ellipsofield: the output is read-only");
  BroadcastCall call;
  call.shape.assign(gravity.shape(), gravity.shape() + gravity.ndim());
  call.size = gravity.size();
  call.gravity = operandOf(gravity, call.shape, "the output");
  call.height = operandOf(height, call.shape, "height");
  call.latitude = operandOf(latitude, call.shape, "latitude");
  static double zero = 0.0;
  call.withLongitude =
      readsLongitude(static_cast<GravityMethod>(evaluator.gravity.settings().method));
  if (call.withLongitude && longitude.is_none()) {
    call.longitude = StridedDoubles{reinterpret_cast<char*>(&zero),
                                    std::vector<std::ptrdiff_t>(call.shape.size(), 0)};
  } else if (call.withLongitude) {
    call.longitude = operandOf(longitude.cast<py::array>(), call.shape, "longitude");
  }
  if (pass < 0 || pass > 2 || workers < 1)
    throw py::value_error("ellipsofield: bad pass or workers");
  std::array<EventTally, kEventKinds> tallies;
  {
    py::gil_scoped_release release;
    tallies = runBroadcastCall(evaluator.gravity, evaluator.check, call, static_cast<Pass>(pass),
                               workers);
  }
  std::vector<EventRecord> events;
  for (int k = 0; k < kEventKinds; ++k) {
    if (tallies[k].count == 0) continue;
    const auto kind = static_cast<EventKind>(k);
    const char* error = RangeCheck::errorText(kind);
    events.emplace_back(k, tallies[k].count, tallies[k].first, evaluator.check.warningText(kind),
                        error != nullptr ? py::object(py::str(error)) : py::object(py::none()));
  }
  return events;
}

// Each unit system's keyword name and the symbol of its results' unit, read-only.
py::object unitSymbols() {
  py::dict symbols;
  for (const UnitTraits& units : kUnitSystems) symbols[units.name] = units.symbol;
  return py::module_::import("types").attr("MappingProxyType")(symbols);
}

}  // namespace
}  // namespace ellipsofield::python

PYBIND11_MODULE(_core, module) {
  namespace ef = ellipsofield::python;
  using namespace pybind11::literals;
  module.doc() = "The compiled half of the ellipsofield package; use the package itself.";
  module.attr("__version__") = ELLIPSOFIELD_VERSION;
  ef::addEvaluatorType(module, "Evaluator");
  module.def(
      "configure",
      [](py::handle evaluator, py::handle method, py::handle units, py::handle atmosphere,
         py::handle precessingDate, py::handle centrifugal, py::handle ellipsoid,
         py::handle action) {
        const ellipsofield::Settings settings =
            ef::keywordSettings(method, units, atmosphere, precessingDate, centrifugal, ellipsoid);
        ef::configureEvaluator(evaluator, settings, ef::actionKeyword(action));
      },
      "evaluator"_a, "method"_a, "units"_a, "atmosphere"_a, "precessing_date"_a, "centrifugal"_a,
      "ellipsoid"_a, "action"_a);
  module.def("restore_fast_call", &ef::restoreFastCall, "cls"_a);
  module.def("checked_flattening", &ef::checkedFlattening, "a"_a, "f"_a, "j2"_a, "gm"_a, "omega"_a,
             "gm_without_atmosphere"_a, "precessing_rotation_rate_base"_a);
  module.def("evaluate_vector", &ef::evaluateVector, "evaluator"_a, "height"_a, "latitude"_a,
             "longitude"_a, "vector"_a, "earth_centred"_a, "workers"_a);
  module.def("evaluate", &ef::evaluate, "evaluator"_a, "height"_a, "latitude"_a, "longitude"_a,
             "gravity"_a, "workers"_a, "pass_"_a);
  module.attr("UNIT_SYMBOLS") = ef::unitSymbols();
  module.attr("PASS_TALLY") = static_cast<int>(ef::Pass::Tally);
  module.attr("PASS_COMPUTE") = static_cast<int>(ef::Pass::Compute);
  module.attr("PASS_TALLY_AND_COMPUTE") = static_cast<int>(ef::Pass::TallyAndCompute);
}

/*
 * Checks the arrays and the method while the GIL is held, reduces the arrays to raw pointers, then
 * releases the GIL and lets threads take pieces of the elements. Each thread computes a piece into
 * three component buffers of its own and interleaves them into the output rows. The pieces do not
 * overlap, so the rows need no lock.
 */
#include "python/vector_call.h"

#include <algorithm>
#include <array>
#include <vector>

#include "models/method_table.h"
#include "python/evaluator_type.h"
#include "python/thread_pieces.h"

namespace py = pybind11;

namespace ellipsofield::python {
namespace {

// The library writes one array per component; a chunk of each is interleaved into the rows.
constexpr std::int64_t kChunk = 4096;

const double* contiguousData(const py::array_t<double>& array, std::size_t n, const char* name) {
  // The loops index the returned pointer densely, so a strided view or another length must be
  // refused here.
  if (array.ndim() != 1 || static_cast<std::size_t>(array.shape(0)) != n ||
      !(array.flags() & py::array::c_style)) {
    throw py::value_error(std::string("ellipsofield: ") + name +
                          " is not a contiguous float64 array of the output's length");
  }
  return array.data();
}

}  // namespace

void evaluateVector(py::handle evaluatorObject, const py::array_t<double>& height,
                    const py::array_t<double>& latitude, const py::object& longitude,
                    py::array_t<double>& vector, bool earthCentred, int workers) {
  const NormalGravity& gravity = evaluatorOf(evaluatorObject).gravity;
  if (vector.ndim() != 2 || vector.shape(1) != 3 || !(vector.flags() & py::array::c_style) ||
      !vector.writeable()) {
    throw py::value_error("ellipsofield: the output is not a writeable n x 3 float64 array");
  }
  const auto n = static_cast<std::size_t>(vector.shape(0));
  const double* h = contiguousData(height, n, "height");
  const double* lat = contiguousData(latitude, n, "latitude");
  // Held here, so that the longitudes outlive the threads that read them.
  const py::array_t<double> longitudes =
      longitude.is_none() ? py::array_t<double>() : longitude.cast<py::array_t<double>>();
  const double* lon = longitude.is_none() ? nullptr : contiguousData(longitudes, n, "longitude");
  if (workers < 1) throw py::value_error("ellipsofield: bad workers");
  double* rows = vector.mutable_data();
  // The method is checked with the GIL held, so that its error is raised as Python's.
  if (!givesVector(static_cast<GravityMethod>(gravity.settings().method))) {
    gravity.northEastDown(0.0, 0.0);
  }
  // No Python object may be touched from here on. An exception rethrown by run() takes the GIL
  // back as this object is destroyed.
  py::gil_scoped_release release;
  // With n = 10000 and 4 workers, 4 threads take pieces of 512 elements, the last one 272.
  ThreadPieces pieces(static_cast<std::int64_t>(n), workers, kChunk);
  const std::size_t longest = pieces.pieceSize();
  // One piece of zeros, shared read-only by the threads: each piece reads it from its start, not
  // from `first`.
  const std::vector<double> zeros(lon == nullptr ? longest : 0, 0.0);
  pieces.run([&](std::int64_t) {
    // Allocated once per thread and reused for each piece it takes.
    std::array<std::vector<double>, 3> parts;
    for (auto& part : parts) part.resize(longest);
    std::int64_t first = 0;
    std::size_t count = 0;
    while (pieces.take(first, count)) {
      const ArrayView<const double> hs(h + first, count), lats(lat + first, count),
          lons(lon != nullptr ? lon + first : zeros.data(), count);
      const ArrayView<double> a(parts[0].data(), count), b(parts[1].data(), count),
          c(parts[2].data(), count);
      if (earthCentred) {
        gravity.earthCentred(hs, lats, lons, a, b, c);
      } else {
        gravity.northEastDown(hs, lats, lons, a, b, c);
      }
      // Rows hold three values: for first = 512, i = 1 and k = 2 the value goes to rows[1541].
      double* row = rows + 3 * first;
      for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t k = 0; k < 3; ++k) row[3 * i + k] = parts[k][i];
      }
    }
  });
}

}  // namespace ellipsofield::python

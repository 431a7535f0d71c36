// ACTION is read through the host for every element of the Taylor series and the close
// approximation, and again by each range check that acts; the exact method reads it only in such
// checks. Nothing else in the results shows a missing read, so this executable defines
// mxGetScalar itself: the block code linked into it calls this definition, which counts the
// reads of the block's ACTION array and hands every read on to the stand-in host's own.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "block/dialog_parameters.h"
#include "block/output_evaluation.h"
#include "block_test_support.h"
#include "host/host_interface.h"
#include "platform/host_arrays.h"
#include "platform/host_block.h"

namespace {

const mxArray* countedArray = nullptr;
int countedReads = 0;
// When set, every counted read is followed by the host handing the block a new ACTION array of
// the same value and freeing the one just read; the new array is counted from then on.
standin::HostBlock* swappingHost = nullptr;

}  // namespace

extern "C" double mxGetScalar(const mxArray* array) {
  using Read = double (*)(const mxArray*);
  static const Read hostRead = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "mxGetScalar"));
  const double value = hostRead(array);
  if (array != nullptr && array == countedArray) {
    ++countedReads;
    if (swappingHost != nullptr) {
      swappingHost->setParameter(ellipsofield::ACTION, standin::scalar(value));
      countedArray = ellipsofield::param(swappingHost->record(), ellipsofield::ACTION);
    }
  }
  return value;
}

namespace {

using blocktest::Settings;

constexpr double kTaylor = 1, kClose = 2, kExact = 3;
constexpr double kNone = 1, kError = 3;

struct Signal {
  std::vector<double> heights, latitudes, longitudes;
};

// `width` in-range elements, heights below the 20000 m limit, with a negative height, a
// latitude beyond 90° and a longitude beyond 180° at the given places (none when a place is past
// the end).
Signal signalWith(int width, int negativeAt, int latitudeAt, int longitudeAt) {
  Signal s;
  for (int i = 0; i < width; ++i) {
    s.heights.push_back(i == negativeAt ? -5.0 : std::fmod(100.0 * i, 20000.0));
    s.latitudes.push_back(i == latitudeAt ? 100.0 : -80.0 + std::fmod(0.5 * i, 160.0));
    s.longitudes.push_back(i == longitudeAt ? 200.0 : 170.0 - std::fmod(1.5 * i, 340.0));
  }
  return s;
}

// Reads one element owes: the height limit's, for the two methods that have one, and one for
// each check that acts; a wrapped latitude also has the longitude adjustment read ACTION.
int readsOwed(double model, double h, double latitude, double longitude) {
  const bool ellipsoidal = model != kTaylor;
  const bool wrapsLatitude = std::fabs(latitude) > 90.0;
  return (model != kExact) + (h < 0.0) + wrapsLatitude + (ellipsoidal && wrapsLatitude) +
         (ellipsoidal && std::fabs(longitude) > 180.0);
}

// The reads a whole call owes, over every element of `s`.
int readsOwed(double model, const Signal& s) {
  int owed = 0;
  for (std::size_t i = 0; i < s.heights.size(); ++i) {
    owed += readsOwed(model, s.heights[i], s.latitudes[i], s.longitudes[i]);
  }
  return owed;
}

int readsOfOneCall(double model, double action, const Signal& s, bool swapsAction = false) {
  standin::HostSession session;
  Settings settings;
  settings.model = model;
  settings.action = action;
  blocktest::StartedBlock block(settings);
  block.host().connectInput(0, s.heights);
  block.host().connectInput(1, s.latitudes);
  if (model != kTaylor) block.host().connectInput(2, s.longitudes);
  block.host().connectOutput(static_cast<int>(s.heights.size()));
  countedArray = ellipsofield::param(block.record(), ellipsofield::ACTION);
  countedReads = 0;
  swappingHost = swapsAction ? &block.host() : nullptr;
  ellipsofield::mdlComputeOutputs(block.record(), 0);
  swappingHost = nullptr;
  countedArray = nullptr;
  return countedReads;
}

struct ReadCase {
  int width;
  int negativeAt, latitudeAt, longitudeAt;  // −1: none
};

// Widths of one element, of a pair, around a group of 64 and over two, with the checked elements
// alone, at a group's edges and in the middle of a run; and a call wide enough for every kernel
// to group its library calls.
const ReadCase kReadCases[] = {
    {1, -1, -1, -1}, {1, 0, -1, -1}, {1, -1, 0, -1}, {1, -1, -1, 0},  {2, -1, -1, -1},
    {2, 1, 0, 1},    {63, -1, -1, -1}, {64, 63, 0, 32}, {65, 64, -1, -1}, {65, 3, 64, 10},
    {130, 64, 65, 129}, {130, -1, -1, -1}, {130, 7, 7, 7}, {16385, -1, -1, -1},
    {16385, 9000, 64, 16384}};

TEST(ActionReads, OnePerElementAndOnePerActingCheck) {
  for (double model : {kTaylor, kClose, kExact}) {
    for (const ReadCase& c : kReadCases) {
      const Signal s = signalWith(c.width, c.negativeAt, c.latitudeAt, c.longitudeAt);
      EXPECT_EQ(readsOfOneCall(model, kNone, s), readsOwed(model, s))
          << "model " << model << ", width " << c.width << ", negative at " << c.negativeAt
          << ", latitude at " << c.latitudeAt << ", longitude at " << c.longitudeAt;
    }
  }
}

// Nothing keeps the array of one read alive for the next: each read looks ACTION up in the
// record again, so it finds the array the host holds at that moment and never a freed one.
TEST(ActionReads, EachReadFindsTheArrayTheRecordHoldsThen) {
  const ReadCase cases[] = {{2, -1, -1, -1}, {65, 3, 64, 10}, {130, 64, 65, 129}};
  for (double model : {kTaylor, kClose, kExact}) {
    for (const ReadCase& c : cases) {
      const Signal s = signalWith(c.width, c.negativeAt, c.latitudeAt, c.longitudeAt);
      EXPECT_EQ(readsOfOneCall(model, kNone, s, true), readsOwed(model, s))
          << "model " << model << ", width " << c.width;
    }
  }
}

// The height-limit error ends the call at its element: the elements after it read nothing.
TEST(ActionReads, NoneAfterTheHeightLimitStop) {
  for (double model : {kTaylor, kClose}) {
    for (int width : {1, 10, 70, 20000}) {
      Signal s = signalWith(width, -1, -1, -1);
      const int stopAt = width / 2;
      s.heights[static_cast<std::size_t>(stopAt)] = 30000.0;
      EXPECT_EQ(readsOfOneCall(model, kError, s), stopAt + 1)
          << "model " << model << ", width " << width;
    }
  }
}

}  // namespace

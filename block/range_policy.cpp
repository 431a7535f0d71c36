#include "block/range_policy.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "block/dialog_parameters.h"
#include "host/host_interface.h"
#include "models/angle_wraps.h"
#include "models/range_messages.h"

namespace ellipsofield {
namespace {

// One out-of-range event under the current ACTION: a warning once per run, or the error status
// as long as no warning of this kind has been given.
void report(BlockInstance* S, std::int32_t& warned, const char* warning, const char* error) {
  const std::int32_t action = currentAction(S);
  if (action == kActionWarning && warned == 0) {
    warned = 1;
    warnWithBlockPath(S, warning);
  } else if (action == kActionError && warned == 0) {
    setErrorStatus(S, error);
  }
}

}  // namespace

void warnWithBlockPath(BlockInstance* S, const char* message) {
  const char* path = blockPath(S);
  if (path == nullptr) {
    mexWarnMsgTxt(message);
    return;
  }
  const std::size_t bytes = std::strlen(path) + std::strlen(message) + 16;
  auto* text = static_cast<char*>(std::malloc(bytes));
  if (text == nullptr) {
    mexWarnMsgTxt(message);
    return;
  }
  std::snprintf(text, bytes, "block '%s': %s", path, message);
  mexWarnMsgTxt(text);
  std::free(text);
}

void checkNegativeHeight(BlockInstance* S, DataCache& cache, double h) {
  // −0.0 and NaN are not negative.
  if (h < 0.0) {
    report(S, cache.negativeHeightWarned, kNegativeHeightMessage, kNegativeHeightMessage);
  }
}

namespace {

// The wrap sequence's events as the range policy reports them under the current ACTION.
struct ReportedWraps {
  BlockInstance* S;
  DataCache& cache;

  void latitudeWrapped() {
    report(S, cache.latitudeWrapWarned, kLatitudeWrapWarning, kLatitudeWrapError);
  }
  // The turn across the pole is told only as a warning, once, after the latitude's.
  void longitudeTurned() {
    if (currentAction(S) == kActionWarning && cache.longitudeAdjustWarned == 0 &&
        cache.latitudeWrapWarned != 0) {
      cache.longitudeAdjustWarned = 1;
      warnWithBlockPath(S, kLongitudeAdjustWarning);
    }
  }
  void longitudeWrapped() {
    report(S, cache.longitudeWrapWarned, kLongitudeWrapWarning, kLongitudeWrapError);
  }
};

}  // namespace

void wrapLatitude(BlockInstance* S, DataCache& cache, double& phi, bool& latitudeWrapped) {
  ReportedWraps events{S, cache};
  if (wrapLatitudeInSequence(phi, events)) latitudeWrapped = true;
}

void wrapLongitude(BlockInstance* S, DataCache& cache, double& lambda, bool latitudeWrapped) {
  ReportedWraps events{S, cache};
  wrapLongitudeInSequence(lambda, latitudeWrapped, events);
}

}  // namespace ellipsofield

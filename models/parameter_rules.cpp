/*
 * Maps the outcome of a settings check to a fixed text through one switch. It tests no value
 * itself: the limits the texts quote are those of predicates such as isYearCode and isDayOfMonth,
 * so a changed limit needs its text changed too. The texts are string literals, so a caller may
 * keep the pointer and must not free it.
 */
#include "models/parameter_rules.h"

namespace ellipsofield {

const char* refusalMessage(Refusal refusal) {
  switch (refusal) {
    case Refusal::None:
      return nullptr;
    case Refusal::Model:
      return "Method must be Taylor Series (1), Close Approximate (2), or Exact (3)";
    case Refusal::Units:
      return "Units must be Metric (1), or English (2)";
    case Refusal::NoAtmosphere:
      return "The 'Exclude Earth's Atmosphere' input must be either 0 (do not exclude) or 1 "
             "(exclude)";
    case Refusal::Precessing:
      return "The 'Precessing Reference Frame' input must be either 0 (non-precessing) or 1 "
             "(precessing)";
    case Refusal::Month:
      return "The 'Month' input must be January (1), February (2), March (3), April (4), May "
             "(5), June (6), July (7), August (8), September (9), October (10), November (11), "
             "or December (12)";
    case Refusal::Year:
      return "The 'Year' input must be 2000 or greater";
    // By the leap year rule, 29 February passes isDayOfMonth in 2000 but not in 2100, which
    // divides by 100 and not by 400.
    case Refusal::Day:
      return "The 'Date' input must be at least 1,not more than 30 for April, June, September "
             "and November, not more than 31 for January, March, May, July, August, October, "
             "and December, and not more than 28 for non-leap year February or 29 for leap year "
             "February";
    case Refusal::NoCentrifugal:
      return "The 'Centrifugal Effects' input must be either 0 (use centrifugal forces) or 1 (do "
             "not use centrifugal forces)";
    case Refusal::Action:
      return "Action for out of range input must be None, Warning or Error";
    case Refusal::GmWithoutAtmosphere:
      return "ellipsofield: GM without the atmosphere is WGS 84's alone; another ellipsoid needs "
             "its own given, or the atmosphere kept";
    case Refusal::PrecessingRotationRateBase:
      return "ellipsofield: the rotation rate of a precessing frame is WGS 84's alone; another "
             "ellipsoid needs its own given, or no precessing date";
  }
  // Reached only by a value cast to Refusal that matches no enumerator; without a default label,
  // compilers can warn of an enumerator left without a case.
  return nullptr;
}

}  // namespace ellipsofield

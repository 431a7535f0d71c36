// The block's texts, written out as its users read them: the tests compare whole texts, double
// blanks and trailing blanks included.
#pragma once

namespace ellipsofield::testing {

// Entries stand in dialog order, the same order as the fields of Settings, so index 0 is the
// method and index 8 the out of range action. Adjacent literals join into one text and only a
// comma ends an entry: dropping one would merge two messages, shift the later ones down and leave
// a null pointer in the last slot.
inline constexpr const char* kParameterMessages[9] = {
    "Method must be Taylor Series (1), Close Approximate (2), or Exact (3)",
    "Units must be Metric (1), or English (2)",
    "The 'Exclude Earth's Atmosphere' input must be either 0 (do not exclude) or 1 (exclude)",
    "The 'Precessing Reference Frame' input must be either 0 (non-precessing) or 1 (precessing)",
    "The 'Month' input must be January (1), February (2), March (3), April (4), May (5), "
    "June (6), July (7), August (8), September (9), October (10), November (11), or "
    "December (12)",
    "The 'Date' input must be at least 1,not more than 30 for April, June, September and "
    "November, not more than 31 for January, March, May, July, August, October, and "
    "December, and not more than 28 for non-leap year February or 29 for leap year February",
    "The 'Year' input must be 2000 or greater",
    "The 'Centrifugal Effects' input must be either 0 (use centrifugal forces) or 1 (do not "
    "use centrifugal forces)",
    "Action for out of range input must be None, Warning or Error"};

inline constexpr const char* kNegativeHeight =
    "Height is less than zero.  Height must be a non-negative number. ";
inline constexpr const char* kLatitudeWrapWarning =
    "Absolute latitude value exceeds 90 degrees, wrapping latitude value within -90 degrees "
    "and 90 degrees, and continuing";
// Not a prefix of the warning, which runs on with a comma where this text ends in a full stop.
inline constexpr const char* kLatitudeWrapError = "Absolute latitude value exceeds 90 degrees.";
// Goes with a wrapped latitude, which turns the longitude by half a circle: in ReferenceOutputs a
// latitude of 100 folds to 80, and a longitude of 10 becomes 190.
inline constexpr const char* kLongitudeAdjustWarning =
    "Adjusting longitude value, for wrapped latitude value, and continuing";
// By the reference's wrap, a received longitude of 190 becomes -170, while exactly 180 is left as
// it is.
inline constexpr const char* kLongitudeWrapWarning =
    "Absolute longitude value exceeds 180 degrees, wrapping longitude value within -180 "
    "degrees and 180 degrees, and continuing";
inline constexpr const char* kLongitudeWrapError = "Absolute longitude value exceeds 180 degrees.";
// The feet are 20000 × 3.280839895013123, rounded to four decimals. The two warnings below begin
// with this whole sentence, so a prefix match could not tell them from the error.
inline constexpr const char* kHeightLimitError =
    "Height is greater than 20000 meters (65616.7979 feet).";
inline constexpr const char* kTaylorHeightLimitWarning =
    "Height is greater than 20000 meters (65616.7979 feet).  Gravity calculated may differ by "
    "more that 10^-6 from exact.  Taylor Series methods will not produce a result with "
    "sub-microgal precision above the surface.";
inline constexpr const char* kCloseHeightLimitWarning =
    "Height is greater than 20000 meters (65616.7979 feet).  Gravity calculated may differ by "
    "more that a microgal from exact.";

// The names follow the order of kParameterMessages, and the text ends in a blank.
inline constexpr const char* kParameterCountMessage =
    "Incorrect number of parameters specified.  Need to supply 9: MODEL, UNITS, NO_ATMOS, "
    "PRECESSING, MONTH, DAY, YEAR, NO_CENTRIFUGAL, AND ACTION ";
inline constexpr const char* kAllocationMessage = "Could not allocate data cache memory";
inline constexpr const char* kInvalidEngineFlag = "Invalid flag encountered in the host";

// The sizes call's messages, each naming the module by its banner.
inline constexpr const char* kBanner = "MEX level2 S-function \"ellipsofield\"";
// The banner is spelled out again here and below, because a literal cannot be joined to a pointer
// constant; a change to kBanner must be repeated in each text.
inline constexpr const char* kTooFewRightHandArguments =
    "MEX level2 S-function \"ellipsofield\" must be called with at least 4 right hand arguments";
inline constexpr const char* kTooManyLeftHandArguments =
    "MEX level2 S-function \"ellipsofield\" called with too many left hand arguments";
// The 4th argument is index 3 of the right-hand array, where EquatorBlock::engineCall puts its
// flag.
inline constexpr const char* kFlagNotInteger =
    "The 4th right hand argument, FLAG, passed to MEX level2 S-function \"ellipsofield\" must "
    "be an integer";
inline constexpr const char* kInvalidSizesFlag =
    "Invalid flag passed to MEX level2 S-function \"ellipsofield\"";
inline constexpr const char* kNoStandaloneRecord =
    "MEX level2 S-function \"ellipsofield\" could not allocate its stand-alone record";

// Ends just inside an opening quote: the module's file name follows, then kNameMismatchEnd, which
// starts with the closing quote.
inline constexpr const char* kNameMismatchStart =
    "S-function name mismatch. Name in source is \"#define S_FUNCTION_NAME ellipsofield\", "
    "whereas name of the S-function MEX file is \"";
inline constexpr const char* kNameMismatchEnd = "\". The source needs to be updated";

}  // namespace ellipsofield::testing

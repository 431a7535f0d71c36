/*
 * Turns the CSV records of a CsvRecordReader into the signal vectors of one step at a time. The
 * TrajectoryReader constructor consumes the header record and fixes which field feeds which
 * signal; readRows then relies on that mapping for each data row, so both must draw on the same
 * record reader. Fields the block does not read are collected as ready CSV text beside the
 * numbers. A header or row that does not fit ends in a SetupError, and for a missing column the
 * header is searched again for likely causes to add as hints.
 */
#include "platform/runner/csv_input.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/runner/csv_text.h"
#include "platform/runner/message_text.h"
#include "platform/runner/number_text.h"
#include "platform/runner/runner_error.h"

namespace standin::runner {
namespace {

// These index kColumnNames, fieldOfColumn_ and the values of a row alike. Longitude must stay
// last: a block without it looks for the first two columns only.
constexpr int kHeight = 0;
constexpr int kLatitude = 1;
constexpr int kLongitude = 2;
const char* const kColumnNames[] = {"h", "lat", "lon"};

// The casts to unsigned char are needed because std::tolower is undefined for negative values,
// which bytes of UTF-8 text can be where char is signed.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Why a header may lack a column it seems to hold: the lines after the message.
std::vector<std::string> headerHints(const CsvRecord& header, const char* missing) {
  std::vector<std::string> hints;
  const std::string_view first = header.fields.empty() ? std::string_view() : header.fields[0];
  if (header.fields.size() == 1) {
    // The order decides which separator is named: 'h; lat; lon' holds both semicolons and blanks,
    // and is reported as holding semicolons.
    for (const char separator : {';', '\t', '|', ' '}) {
      if (trimmed(first).find(separator) == std::string_view::npos) continue;
      hints.push_back(std::string("hint: the header is one field holding ") +
                      (separator == '\t'  ? "tabs"
                       : separator == ' ' ? "blanks"
                                          : std::string("'") + separator + "'") +
                      ": fields are separated by commas");
      break;
    }
  }
  // The record reader has already dropped one mark at the start of the input, so one still found
  // here is a second.
  if (first.substr(0, 3) == "\xEF\xBB\xBF") {
    hints.push_back("hint: the first name starts with a second UTF-8 byte order mark");
  }
  // One line for the first such column, however many there are; the others are counted.
  std::size_t caseDiffers = 0;
  std::string_view firstDiffering;
  for (const std::string_view field : header.fields) {
    // No field equals the missing name exactly, or it would not be missing, so a match here
    // differs in case.
    if (!equalIgnoringCase(trimmed(field), missing)) continue;
    if (caseDiffers++ == 0) firstDiffering = trimmed(field);
  }
  if (caseDiffers > 0) {
    hints.push_back("hint: column " + quotedForMessage(firstDiffering) +
                    " differs in case: the names are h, lat and lon, in lower case" +
                    (caseDiffers == 1
                         ? std::string()
                         : " (and " + std::to_string(caseDiffers - 1) + " more columns like it)"));
  }
  return hints;
}

// A header that stands in a comment line before the first record, as numpy.savetxt writes
// one: the comment's fields hold the missing name.
std::optional<std::string> commentHeaderHint(const CsvComment& comment, const char* missing) {
  if (comment.line == 0) return std::nullopt;
  // The comment is read as a CSV record of its own, so ' h,lat,lon' yields three names to compare
  // after trimming. Text that is not valid CSV, such as an open quote, makes this reader throw;
  // that is swallowed so the missing column is still what gets reported.
  try {
    CsvRecordReader fields(std::string_view(comment.text), "comment");
    CsvRecord names;
    if (!fields.next(names)) return std::nullopt;
    for (const std::string_view name : names.fields) {
      if (trimmed(name) != missing) continue;
      return "hint: line " + std::to_string(comment.line) + " is a comment that reads " +
             quotedForMessage("#" + comment.text) +
             ": a header line must not start with '#' (numpy.savetxt writes one unless given "
             "comments='')";
    }
  } catch (const SetupError&) {
  }
  return std::nullopt;
}

}  // namespace

void StepRows::clear() {
  signals.heights.clear();
  signals.latitudes.clear();
  signals.longitudes.clear();
  lines.clear();
  passThrough.clear();
  passThroughEnds.clear();
}

// Without longitude only h and lat are looked for, so a lon column then passes through like any
// other.
TrajectoryReader::TrajectoryReader(CsvRecordReader& records, bool readsLongitude)
    : records_(records),
      columnsLookedFor_(readsLongitude ? 3 : 2),
      readsLongitude_(readsLongitude) {
  if (!records_.next(record_)) {
    throw SetupError(records_.sourceName() + ": no header line (it names the columns h, lat" +
                     (readsLongitude ? ", lon)" : ")"));
  }
  fieldCount_ = record_.fields.size();
  passes_.assign(fieldCount_, true);
  for (std::size_t field = 0; field < fieldCount_; ++field) {
    const std::string_view name = trimmed(record_.fields[field]);
    for (int c = 0; c < columnsLookedFor_; ++c) {
      if (name != kColumnNames[c]) continue;
      if (fieldOfColumn_[c] >= 0) {
        records_.fail(record_.line, "column '" + std::string(name) + "' appears twice");
      }
      fieldOfColumn_[c] = static_cast<int>(field);
      passes_[field] = false;
    }
    // The header 'id,h,lat,note' leaves ',id,note' here; the leading comma lets the text follow
    // other columns directly.
    if (passes_[field]) {
      passThroughHeader_ += ',';
      appendCsvField(passThroughHeader_, record_.fields[field]);
    }
  }
  for (const int c : {kHeight, kLatitude}) {
    if (fieldOfColumn_[c] < 0) failMissingColumn(record_, c);
  }
  // Normal gravity does not depend on longitude: without a lon column it is 0. A column that
  // is lon but for its case or blanks would pass through unread, so it is refused instead.
  if (readsLongitude_ && fieldOfColumn_[kLongitude] < 0) {
    for (const std::string_view name : record_.fields) {
      if (equalIgnoringCase(trimmed(name), kColumnNames[kLongitude])) {
        failMissingColumn(record_, kLongitude);
      }
    }
  }
  // The names are views that die with the next read, so they are copied now, before readRow reuses
  // record_.
  records_.setColumnNames(record_);
}

void TrajectoryReader::failMissingColumn(const CsvRecord& header, int column) const {
  std::string asRead;
  for (std::size_t k = 0; k < header.fields.size(); ++k) {
    if (k > 0) asRead += ',';
    asRead += header.fields[k];
  }
  const std::string at = records_.sourceName() + ":" + std::to_string(header.line) + ": ";
  std::string message = at + "the header has no column '" + kColumnNames[column] +
                        (readsLongitude_ ? "' (h and lat are needed, lon is read when present)"
                                         : "' (h and lat are needed)");
  message += "\n" + at + "the header reads " + quotedForMessage(asRead) + " (" +
             std::to_string(header.fields.size()) +
             (header.fields.size() == 1 ? " field)" : " fields)");
  for (const std::string& hint : headerHints(header, kColumnNames[column])) {
    message += "\n" + at + hint;
  }
  if (const auto hint =
          commentHeaderHint(records_.commentBeforeFirstRecord(), kColumnNames[column])) {
    message += "\n" + at + *hint;
  }
  throw SetupError(message);
}

// The count is tested before next is called, so a full step does not consume a record that belongs
// to the following one.
void TrajectoryReader::readRows(std::size_t count, StepRows& rows) {
  rows.clear();
  while (rows.size() < count && records_.next(record_)) readRow(rows);
}

void TrajectoryReader::readRow(StepRows& rows) {
  const std::size_t fields = record_.fields.size();
  // The row's field count is also the 0-based index of the first field it lacks: with four header
  // columns and two fields, fieldLabel(2) names the third column.
  if (fields < fieldCount_) {
    records_.fail(record_.line, "the row has no field for " + records_.fieldLabel(fields));
  }
  if (fields > fieldCount_) {
    records_.fail(record_.line, "the row has " + std::to_string(fields) + " fields, the header " +
                                    std::to_string(fieldCount_));
  }
  double values[3] = {};
  for (int c = 0; c < columnsLookedFor_; ++c) {
    if (fieldOfColumn_[c] < 0) continue;  // lon, left at 0
    const std::string_view text = record_.fields[static_cast<std::size_t>(fieldOfColumn_[c])];
    if (!parseWholeNumber(text, values[c])) {
      records_.fail(record_.line, quotedForMessage(text) + " in column '" + kColumnNames[c] +
                                      "' is not a number");
    }
  }
  // Numbers are stored only after all of them have parsed, so a refused row leaves nothing behind
  // and the vectors keep equal lengths. Longitudes stay empty for a block that does not take them.
  rows.signals.heights.push_back(values[kHeight]);
  rows.signals.latitudes.push_back(values[kLatitude]);
  if (readsLongitude_) rows.signals.longitudes.push_back(values[kLongitude]);
  rows.lines.push_back(record_.line);
  for (std::size_t field = 0; field < fields; ++field) {
    if (!passes_[field]) continue;
    rows.passThrough += ',';
    appendCsvField(rows.passThrough, record_.fields[field]);
  }
  // Row k's text runs from the previous end to this one: ',a,b' then ',c,d' give ends 4 and 8. A
  // row with nothing to pass on repeats the previous end.
  rows.passThroughEnds.push_back(rows.passThrough.size());
}

}  // namespace standin::runner

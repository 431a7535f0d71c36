// The trajectory table: a CSV whose header names the columns h, lat and, read by a three-input
// block when present, lon; every data row is one element. Other columns pass through to the
// output.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/block_engine.h"
#include "platform/runner/csv_records.h"

namespace standin::runner {

// The rows of one step: the block's signals and, per row, its input line and the columns
// the block does not read, already written as CSV (each field after a comma).
struct StepRows {
  StepSignals signals;
  std::vector<std::size_t> lines;
  std::string passThrough;
  std::vector<std::size_t> passThroughEnds;  // where row k's fields end in passThrough

  std::size_t size() const { return lines.size(); }
  void clear();
};

class TrajectoryReader {
 public:
  // Reads the header: names in any order, blanks around them allowed. `readsLongitude`: the
  // block takes longitudes, from a lon column or 0 without one. Throws SetupError for a
  // missing header, h or lat missing (showing the header as read and hints), a column named
  // twice, or a lon column spelt otherwise ('LON').
  TrajectoryReader(CsvRecordReader& records, bool readsLongitude);

  // The header of the columns that pass through, as CSV, each name after a comma.
  const std::string& passThroughHeader() const { return passThroughHeader_; }
  bool readsLongitude() const { return readsLongitude_; }
  // The block reads a lon column of the input (the output then shows it).
  bool readsLongitudeColumn() const { return fieldOfColumn_[2] >= 0; }

  // Replaces `rows` with the next rows, at most `count`; none at the end. Numbers are read
  // as strtod reads them, blanks around them allowed. Throws SetupError naming FILE:LINE and
  // the column for a row with another number of fields than the header or a bad number.
  void readRows(std::size_t count, StepRows& rows);

 private:
  [[noreturn]] void failMissingColumn(const CsvRecord& header, int column) const;
  void readRow(StepRows& rows);

  CsvRecordReader& records_;
  CsvRecord record_;
  int columnsLookedFor_;
  bool readsLongitude_;
  int fieldOfColumn_[3] = {-1, -1, -1};
  std::vector<bool> passes_;  // per field: true when the block does not read it
  std::size_t fieldCount_ = 0;
  std::string passThroughHeader_;
};

}  // namespace standin::runner

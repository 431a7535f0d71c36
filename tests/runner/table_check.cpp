// table_check ACTUAL EXPECTED: every column of the EXPECTED table, found by name in the
// ACTUAL table, holds the same doubles bit for bit when both are read back with strtod (two
// NaNs of one sign count as equal), row for row. Exit status 0 when they agree; otherwise 1,
// naming the first difference.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <utility>
#include <string>
#include <vector>

namespace {

using Row = std::vector<std::string>;

// Quoted fields (the columns that pass through) may hold commas, quotes and line breaks.
std::vector<Row> readTable(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "table_check: cannot read %s\n", path);
    std::exit(2);
  }
  std::vector<Row> rows;
  Row row;
  std::string field;
  bool quoted = false;
  for (char c; in.get(c);) {
    if (quoted) {
      if (c == '"' && in.peek() == '"') {
        field += static_cast<char>(in.get());
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',' || c == '\n') {
      row.push_back(field);
      field.clear();
      if (c == '\n') rows.push_back(std::exchange(row, {}));
    } else {
      field += c;
    }
  }
  return rows;
}

bool sameDouble(const std::string& a, const std::string& b) {
  char* endA = nullptr;
  char* endB = nullptr;
  const double x = std::strtod(a.c_str(), &endA);
  const double y = std::strtod(b.c_str(), &endB);
  if (*endA != '\0' || *endB != '\0' || a.empty() || b.empty()) return false;
  // A NaN's sign is not the computation's: with a NaN and an infinite input the result takes
  // the sign of whichever NaN operand the compiler happens to put first, which differs between
  // an optimised and an instrumented build. Any NaN matches any NaN.
  if (std::isnan(x) || std::isnan(y)) return std::isnan(x) && std::isnan(y);
  return std::memcmp(&x, &y, sizeof x) == 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: table_check ACTUAL EXPECTED\n");
    return 2;
  }
  const std::vector<Row> actual = readTable(argv[1]);
  const std::vector<Row> expected = readTable(argv[2]);
  if (actual.empty() || expected.empty() || actual.size() != expected.size()) {
    std::fprintf(stderr, "table_check: %zu lines, expected %zu\n", actual.size(),
                 expected.size());
    return 1;
  }
  for (std::size_t column = 0; column < expected[0].size(); ++column) {
    const std::string& name = expected[0][column];
    std::size_t found = 0;
    while (found < actual[0].size() && actual[0][found] != name) ++found;
    if (found == actual[0].size()) {
      std::fprintf(stderr, "table_check: no column '%s'\n", name.c_str());
      return 1;
    }
    for (std::size_t row = 1; row < expected.size(); ++row) {
      const std::string a = found < actual[row].size() ? actual[row][found] : "";
      const std::string& e = expected[row][column];
      if (!sameDouble(a, e)) {
        std::fprintf(stderr, "table_check: line %zu, column '%s': '%s', expected '%s'\n",
                     row + 1, name.c_str(), a.c_str(), e.c_str());
        return 1;
      }
    }
  }
  return 0;
}

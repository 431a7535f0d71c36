// The lookup of an entry in one of the numeric core's tables (methods, unit systems).
#pragma once

#include <cstddef>

namespace ellipsofield {

// The entry of `table` whose code is `code`, for a table in code order from 1 (inCodeOrder), or
// null: one comparison, for the sites that ask at every step.
template <typename Entry, std::size_t N, typename Code>
constexpr const Entry* entryOfCode(const Entry (&table)[N], Code code) {
  const auto place = static_cast<std::size_t>(static_cast<unsigned long long>(code) - 1u);
  return place < N ? &table[place] : nullptr;
}

// Whether the entries' codes, as `codeOf` gives them, run 1, 2, ... in table order.
template <typename Entry, std::size_t N, typename CodeOf>
constexpr bool inCodeOrder(const Entry (&table)[N], CodeOf codeOf) {
  for (std::size_t place = 0; place < N; ++place) {
    if (static_cast<unsigned long long>(codeOf(table[place])) != place + 1) return false;
  }
  return true;
}

// The first entry of `table` that `matches`, or null.
template <typename Entry, std::size_t N, typename Matches>
constexpr const Entry* firstEntry(const Entry (&table)[N], Matches matches) {
  for (const Entry& entry : table) {
    if (matches(entry)) return &entry;
  }
  return nullptr;
}

}  // namespace ellipsofield

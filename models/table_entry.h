// The lookup of an entry in one of the numeric core's tables (methods, unit systems).
#pragma once

#include <cstddef>

namespace ellipsofield {

// The first entry of `table` that `matches`, or null.
template <typename Entry, std::size_t N, typename Matches>
constexpr const Entry* firstEntry(const Entry (&table)[N], Matches matches) {
  for (const Entry& entry : table) {
    if (matches(entry)) return &entry;
  }
  return nullptr;
}

}  // namespace ellipsofield

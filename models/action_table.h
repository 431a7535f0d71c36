// The range policy's choices, each stated once: the ACTION code and the name the runner's
// --action and the Python keyword action give it.
#pragma once

#include <cstdint>
#include <string_view>

#include "models/table_entry.h"

namespace ellipsofield {

struct ActionTraits {
  std::int32_t code;  // its ACTION code
  const char* name;   // as the runner's --action and the Python keyword action spell it
};

// In code order from 1, which findAction takes as an index (held by the assertion below).
inline constexpr ActionTraits kActions[] = {
    {1, "none"},     // out-of-range input computed as given, nothing reported
    {2, "warning"},  // one warning per kind of event per run
    {3, "error"},    // the block's error status
};

static_assert(inCodeOrder(kActions, [](const ActionTraits& traits) { return traits.code; }));

// The choice of a code, or null for a code that is no choice.
constexpr const ActionTraits* findAction(std::int32_t code) { return entryOfCode(kActions, code); }

// The choice a name spells, or null.
constexpr const ActionTraits* actionNamed(std::string_view name) {
  return firstEntry(kActions, [name](const ActionTraits& traits) { return name == traits.name; });
}

}  // namespace ellipsofield

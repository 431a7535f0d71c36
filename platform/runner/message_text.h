// Input text shown in messages: one line of readable characters, whatever the input holds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace standin::runner {

// The most of a field a message quotes; a longer one is cut and its length given.
constexpr std::size_t kQuotedFieldLength = 80;

// `text` in single quotes, at most kQuotedFieldLength bytes of it: control bytes, a
// backslash and bytes that are not UTF-8 as escapes (\t, \n, \r, \0, \\, \xHH); a cut text
// ends in "..." after the quote with the whole length, as in 'abc...' (100000 bytes).
std::string quotedForMessage(std::string_view text);

}  // namespace standin::runner

// Text from outside shown in messages (fields, file names, option values, the host's messages):
// one line of readable characters and of bounded length, whatever the text holds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace standin::runner {

// The most of a field a message quotes; a longer one is cut and its length given.
constexpr std::size_t kQuotedFieldLength = 80;

// The most of a file or module path a message shows: any path the system can open fits.
constexpr std::size_t kShownPathLength = 4096;
// The most of a warning or error text of the host's a message shows; a block path makes
// it long only when it is absurdly long itself.
constexpr std::size_t kShownHostTextLength = 2048;

// `text` in single quotes, at most kQuotedFieldLength bytes of it: control characters (C0,
// DEL and C1), a backslash and bytes that are not UTF-8 as escapes (\t, \n, \r, \0, \\, \xHH); a
// cut text ends in "..." after the quote with the whole length, as in 'abc'... (100000 bytes).
std::string quotedForMessage(std::string_view text);

// `text` escaped as quotedForMessage does, without the quotes, at most `limit` bytes of it; a
// cut text ends in "... (N bytes)".
std::string escapedForMessage(std::string_view text, std::size_t limit);

// A file path as messages show it: escaped, at most kShownPathLength bytes of it.
std::string shownPath(std::string_view path);

}  // namespace standin::runner

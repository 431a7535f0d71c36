#include "platform/runner/message_text.h"

namespace standin::runner {
namespace {

// The length of the UTF-8 sequence starting at `text[at]`, or 0 when it is not one
// (a stray continuation byte, an overlong or cut sequence, a code point past U+10FFFF).
std::size_t utf8SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 0;
  }
  if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xF0 && byte(1) < 0x90) ||
      (lead == 0xF4 && byte(1) > 0x8F) || (lead == 0xED && byte(1) > 0x9F)) {
    return 0;
  }
  return length;
}

void appendEscaped(std::string& out, unsigned char c) {
  static const char kHex[] = "0123456789abcdef";
  switch (c) {
    case '\t':
      out += "\\t";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\0':
      out += "\\0";
      return;
    case '\\':
      out += "\\\\";
      return;
    default:
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
  }
}

// The first `limit` bytes of `text`, escaped, then how long a cut text was.
void appendShown(std::string& out, std::string_view text, std::size_t limit, const char* close) {
  const std::size_t shown = text.size() <= limit ? text.size() : limit;
  for (std::size_t at = 0; at < shown;) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
      ++at;
      continue;
    }
    // A sequence cut by the limit counts as not UTF-8 here, which is what the reader sees.
    const std::size_t length = c >= 0x80 ? utf8SequenceLength(text.substr(0, shown), at) : 0;
    // U+0080 to U+009F are control characters too, which some terminals obey.
    const bool control =
        length == 2 && c == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
    if (length > 0 && !control) {
      out.append(text.data() + at, length);
      at += length;
    } else {
      appendEscaped(out, c);
      ++at;
    }
  }
  out += close;
  if (shown < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace

std::string quotedForMessage(std::string_view text) {
  std::string out = "'";
  appendShown(out, text, kQuotedFieldLength, "'");
  return out;
}

std::string escapedForMessage(std::string_view text, std::size_t limit) {
  std::string out;
  appendShown(out, text, limit, "");
  return out;
}

std::string shownPath(std::string_view path) { return escapedForMessage(path, kShownPathLength); }

}  // namespace standin::runner

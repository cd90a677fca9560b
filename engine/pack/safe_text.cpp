/*
 * Makes text printable: control characters and bytes that are not valid UTF-8 become visible
 * escapes. utf8_length judges the sequence at the front of the text, and append_safe steps through
 * by that length. safe_text keeps the whole text and leaves backslashes alone, while quoted cuts
 * it to a limit, adds quotes and escapes backslashes and quotes inside.
 */
#include "engine/pack/safe_text.h"

#include <cstdio>

namespace engine {
namespace {

void append_escape(std::string& out, const char* format, unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, format, value);
  out += text;
}

// Appends the text escaped; `quote` escapes backslashes and double quotes as well.
void append_safe(std::string& out, std::string_view text, bool quote) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t n = utf8_length(text.substr(i));
    // Only the one bad byte is escaped and passed over, so reading picks up at the next: e2 28
    // gives \xe2 followed by a plain bracket.
    if (n == 0) {
      append_escape(out, "\\x%02x", c);
      ++i;
    } else if (n == 1) {
      if (c == '\n')
        out += "\\n";
      else if (c == '\t')
        out += "\\t";
      else if (c == '\r')
        out += "\\r";
      else if (c < 0x20 || c == 0x7f)
        append_escape(out, "\\x%02x", c);
      else if (quote && (c == '\\' || c == '"'))
        (out += '\\') += char(c);
      else
        out += char(c);
      ++i;
    } else {
      const auto c1 = static_cast<unsigned char>(text[i + 1]);
      if (c == 0xC2 && c1 < 0xA0)  // U+0080 .. U+009F: C1 controls (CSI among them)
        append_escape(out, "\\u%04x", c1);
      else
        out.append(text.substr(i, n));
      i += n;
    }
  }
}

}  // namespace

std::size_t utf8_length(std::string_view text) {
  if (text.empty()) return 0;
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned c = b(0);
  if (c < 0x80) return 1;
  std::size_t n = 0;
  unsigned low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) low = 0xA0;   // no overlong forms
    if (c == 0xED) high = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (text.size() < n || b(1) < low || b(1) > high) return 0;
  for (std::size_t i = 2; i < n; ++i)
    if (b(i) < 0x80 || b(i) > 0xBF) return 0;
  return n;
}

std::string safe_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_safe(out, text, false);
  return out;
}

std::string quoted(std::string_view text, std::size_t max_bytes) {
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t n = utf8_length(text.substr(end));
    const std::size_t step = n == 0 ? 1 : n;
    // The limit counts bytes of the source, not of the escapes, and a character is never split:
    // with 4 allowed, three letters and a two-byte character keep only the letters, then the dots.
    if (end + step > max_bytes) break;
    end += step;
  }
  std::string out = "\"";
  append_safe(out, text.substr(0, end), true);
  if (end < text.size()) out += "...";
  out += '"';
  return out;
}

}  // namespace engine

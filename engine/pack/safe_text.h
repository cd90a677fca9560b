// Text from a pack made safe to show: valid UTF-8 with no control characters, so a log line
// stays one line, a terminal takes it as text and JSON can hold it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The text with every control character (C0, DEL, C1) escaped as \n, \t, \r or \xNN / \u00NN,
// and every byte that is not part of a valid UTF-8 character as \xNN.
std::string safe_text(std::string_view text);

// A value quoted for a message: its first characters up to `max_bytes` bytes (cut between
// characters, "..." marking the cut), safe_text's escapes applied and backslashes and quotes
// escaped too.
std::string quoted(std::string_view text, std::size_t max_bytes = 40);

// The length of the valid UTF-8 character at the start of `text`, or 0 when it does not start
// with one.
std::size_t utf8_length(std::string_view text);

}  // namespace engine

/*
 * Formats a line, passes it through safe_text and hands it to the installed sink, or to stdout
 * when there is none.
 */
#include "engine/log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/pack/safe_text.h"

namespace engine {
namespace {
std::function<void(std::string_view)>& sink() {
  static std::function<void(std::string_view)> s;
  return s;
}
}  // namespace

void log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  // The first pass only measures, and uses up its argument list, hence the copy. The second may
  // write size + 1 bytes because the terminator lands on the string's own.
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string line(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(line.data(), line.size() + 1, format, args);
  va_end(args);
  // Whatever a line quotes from a pack stays one line of valid text.
  line = safe_text(line);
  if (sink()) {
    sink()(line);
  } else {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  }
}

void set_log_sink(std::function<void(std::string_view)> s) {
  sink() = std::move(s);
}

}  // namespace engine

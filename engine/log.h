// The printf-style log: lines go to the host's log (stdout unless a host installs a sink).
#pragma once

#include <functional>
#include <string_view>

namespace engine {

// Writes one formatted line.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Routes log lines elsewhere (an empty function restores stdout).
void set_log_sink(std::function<void(std::string_view line)> sink);

}  // namespace engine

// Log lines to logcat, through liblog, with the tag "casebook".
#pragma once

#include <string_view>

namespace engine::android {

// The priority a line is logged with: ANDROID_LOG_WARN for "warning: ...", ANDROID_LOG_ERROR
// for "error: ...", ANDROID_LOG_INFO for every other line.
int logcat_priority(std::string_view line);

// Writes one line to logcat; a log sink (engine::set_log_sink) for the Android host.
void write_to_logcat(std::string_view line);

}  // namespace engine::android

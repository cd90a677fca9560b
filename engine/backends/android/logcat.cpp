/*
 * Sends a log line to logcat at the priority its prefix selects.
 */
#include "engine/backends/android/logcat.h"

#include <android/log.h>

#include <string>

namespace engine::android {

int logcat_priority(std::string_view line) {
  if (line.substr(0, 8) == "warning:") return ANDROID_LOG_WARN;
  if (line.substr(0, 6) == "error:") return ANDROID_LOG_ERROR;
  return ANDROID_LOG_INFO;
}

void write_to_logcat(std::string_view line) {
  // A string_view need not end in a zero byte, which %s relies on.
  const std::string text(line);
  __android_log_print(logcat_priority(line), "casebook", "%s", text.c_str());
}

}  // namespace engine::android

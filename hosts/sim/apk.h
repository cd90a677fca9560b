// Playing from an Android app's APK: its assets/ folder read through the asset manager, as on a
// device. Only a sim built with an APK reader has it (tests/android builds casebook-sim-apk).
#pragma once

#include <string>

namespace sim {

// Makes the APK at `path` the game's pack; false with `error` saying why when it cannot.
bool use_apk(const std::string& path, std::string& error);

}  // namespace sim

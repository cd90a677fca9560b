// A stand-in for the few AAssetManager and AAsset functions of Android's libandroid that the
// engine calls, over an APK's zip entries (its assets/ folder), for tests on Linux.
#pragma once

#include <android/asset_manager.h>

#include <string>

namespace apktest {

// Opens the APK at `path`: a manager whose assets are its "assets/" entries, or null with
// `error` saying why. It lives until closed.
AAssetManager* open_apk(const std::string& path, std::string* error = nullptr);
void close_apk(AAssetManager* manager);

}  // namespace apktest

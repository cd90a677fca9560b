// What the JNI library does differently on each platform it is built for: the desktop JVM
// (platform_desktop.cpp) and Android (platform_android.cpp).
#pragma once

#include <jni.h>

namespace jnihost {

// Once, when the VM loads the library: where log lines go.
void on_load();

// The first surface has a GL context current: gives the game its renderer and sound.
void install_backends();

// The pack read from the host's AssetManager (android.content.res.AssetManager); false, with
// nothing changed, where the platform has none.
bool use_asset_manager(JNIEnv* env, jobject manager);

}  // namespace jnihost

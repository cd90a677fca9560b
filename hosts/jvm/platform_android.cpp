// The JNI library on Android: log lines to logcat, the GL ES 2 renderer, the pack straight
// from the APK through the host's AssetManager. Sound stays silent (docs/android.md says why).
#include <android/asset_manager_jni.h>

#include "engine/backends/android/asset_manager_source.h"
#include "engine/backends/android/logcat.h"
#include "engine/log.h"
#include "hosts/jvm/gl_renderer.h"
#include "hosts/jvm/platform.h"

namespace jnihost {

void on_load() {
  engine::set_log_sink(engine::android::write_to_logcat);
}

void install_backends() {
  install_gl_renderer();
}

bool use_asset_manager(JNIEnv* env, jobject manager) {
  AAssetManager* native = AAssetManager_fromJava(env, manager);
  if (!native) return false;
  // The native manager lives as long as its Java object: keep that for the process's life.
  env->NewGlobalRef(manager);
  engine::android::use_asset_manager(native);
  return true;
}

}  // namespace jnihost

// The stand-in's AAssetManager_fromJava, for the Android flavour's library on a desktop JVM: a
// java.lang.String naming an APK stands in for the AssetManager, and that APK is opened.
#include <android/asset_manager_jni.h>

#include <string>

#include "tests/android/apk_asset_manager.h"

extern "C" AAssetManager* AAssetManager_fromJava(JNIEnv* env, jobject manager) {
  jclass string_class = env->FindClass("java/lang/String");
  if (!string_class) return nullptr;
  const bool is_string = env->IsInstanceOf(manager, string_class);
  env->DeleteLocalRef(string_class);
  if (!is_string) return nullptr;
  const char* chars = env->GetStringUTFChars(static_cast<jstring>(manager), nullptr);
  if (!chars) return nullptr;
  const std::string path(chars);
  env->ReleaseStringUTFChars(static_cast<jstring>(manager), chars);
  return apktest::open_apk(path);
}

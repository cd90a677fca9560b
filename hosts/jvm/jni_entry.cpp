// Every JNI symbol libcasebook.so exports: JNI_OnLoad and the native methods of the Java renderer
// class org.casebook.CasebookRenderer, each forwarding to the library's entry points.
#include <jni.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/entry.h"
#include "engine/asset_root.h"
#include "engine/backends/jni/jni_support.h"
#include "engine/log.h"
#include "hosts/jvm/platform.h"

static_assert(sizeof(jint) == sizeof(int) && sizeof(jfloat) == sizeof(float));

namespace {

// One set of touches copied out of the Java arrays; empty when an array is missing.
struct Touches {
  std::vector<int> ids;
  std::vector<float> xs;
  std::vector<float> ys;
};

// Copies the touches; the count is that of the shortest array, so mismatched arrays never
// lead to a read past an end.
Touches read_touches(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys) {
  Touches touches;
  if (ids == nullptr || xs == nullptr || ys == nullptr) return touches;
  jsize count = env->GetArrayLength(ids);
  if (env->GetArrayLength(xs) < count) count = env->GetArrayLength(xs);
  if (env->GetArrayLength(ys) < count) count = env->GetArrayLength(ys);
  if (count <= 0) return touches;
  touches.ids.resize(static_cast<size_t>(count));
  touches.xs.resize(static_cast<size_t>(count));
  touches.ys.resize(static_cast<size_t>(count));
  env->GetIntArrayRegion(ids, 0, count, reinterpret_cast<jint*>(touches.ids.data()));
  env->GetFloatArrayRegion(xs, 0, count, touches.xs.data());
  env->GetFloatArrayRegion(ys, 0, count, touches.ys.data());
  return touches;
}

using TouchEntry = void (*)(int, const int[], const float[], const float[]);

// Delivers one touch set to an entry point; an empty set is not delivered.
void deliver(TouchEntry entry, JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys) {
  Touches touches = read_touches(env, ids, xs, ys);
  if (touches.ids.empty()) return;
  entry(static_cast<int>(touches.ids.size()), touches.ids.data(), touches.xs.data(),
        touches.ys.data());
}

}  // namespace

extern "C" {

// The VM loaded the library: keep the VM for the host bridge.
JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  engine::jni::set_vm(vm);
  jnihost::on_load();
  return JNI_VERSION_1_4;
}

// The folder the asset files are read from; a host calls it before the first surface.
JNIEXPORT void JNICALL Java_org_casebook_CasebookRenderer_setAssetRoot(JNIEnv* env, jclass,
                                                                       jstring folder) {
  if (folder == nullptr) return;
  const char* chars = env->GetStringUTFChars(folder, nullptr);
  if (chars == nullptr) return;  // out of memory: the exception is left to the caller
  std::string path(chars);
  env->ReleaseStringUTFChars(folder, chars);
  engine::set_asset_root(std::move(path));
}

// The app's AssetManager: the asset files are read straight from the APK's assets/ folder.
// A host calls it (instead of setAssetRoot) before the first surface.
JNIEXPORT void JNICALL Java_org_casebook_CasebookRenderer_setAssetManager(JNIEnv* env, jclass,
                                                                          jobject manager) {
  if (manager == nullptr) return;
  if (!jnihost::use_asset_manager(env, manager))
    engine::log(
        "warning: setAssetManager: no asset manager on this platform; the assets stay "
        "in the folder \"%s\"",
        engine::asset_root().c_str());
}

// The renderer's GL surface was created (first time: the game starts).
JNIEXPORT void JNICALL Java_org_casebook_CasebookRenderer_surfaceCreated(JNIEnv*, jclass,
                                                                         jint width, jint height) {
  jnihost::install_backends();
  casebook::surface_created(width, height);
}

// The surface changed size and kept its GL context.
JNIEXPORT void JNICALL Java_org_casebook_CasebookRenderer_surfaceChanged(JNIEnv*, jclass,
                                                                         jint width, jint height) {
  casebook::surface_changed(width, height);
}

// Touches went down (ids, positions in frame pixels, origin top left).
JNIEXPORT void JNICALL Java_org_casebook_CasebookRenderer_touchesBegan(JNIEnv* env, jclass,
                                                                       jintArray ids,
                                                                       jfloatArray xs,
                                                                       jfloatArray ys) {
  deliver(casebook::touches_began, env, ids, xs, ys);
}

// Touches moved.
JNIEXPORT void JNICALL Java_org_casebook_CasebookRenderer_touchesMoved(JNIEnv* env, jclass,
                                                                       jintArray ids,
                                                                       jfloatArray xs,
                                                                       jfloatArray ys) {
  deliver(casebook::touches_moved, env, ids, xs, ys);
}

// Touches went up.
JNIEXPORT void JNICALL Java_org_casebook_CasebookRenderer_touchesEnded(JNIEnv* env, jclass,
                                                                       jintArray ids,
                                                                       jfloatArray xs,
                                                                       jfloatArray ys) {
  deliver(casebook::touches_ended, env, ids, xs, ys);
}

// Touches were taken away by the system.
JNIEXPORT void JNICALL Java_org_casebook_CasebookRenderer_touchesCancelled(JNIEnv* env, jclass,
                                                                           jintArray ids,
                                                                           jfloatArray xs,
                                                                           jfloatArray ys) {
  deliver(casebook::touches_cancelled, env, ids, xs, ys);
}

// The Android back key.
JNIEXPORT void JNICALL Java_org_casebook_CasebookRenderer_backKey(JNIEnv*, jclass) {
  casebook::back_key();
}

// The activity went to the background.
JNIEXPORT void JNICALL Java_org_casebook_CasebookRenderer_pause(JNIEnv*, jclass) {
  casebook::pause();
}

// The activity came back.
JNIEXPORT void JNICALL Java_org_casebook_CasebookRenderer_resume(JNIEnv*, jclass) {
  casebook::resume();
}

// One frame; returns false once the game has ended and the host should close.
JNIEXPORT jboolean JNICALL Java_org_casebook_CasebookRenderer_step(JNIEnv*, jclass) {
  if (casebook::has_ended()) return JNI_FALSE;
  casebook::frame();
  return casebook::has_ended() ? JNI_FALSE : JNI_TRUE;
}

}  // extern "C"

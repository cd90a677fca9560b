// The engine's JNI support: the process's Java VM, static-method lookup and the bridge's route.
#include "engine/backends/jni/jni_support.h"

#include <atomic>
#include <cstring>

#include "engine/host_stand_in.h"

namespace engine::jni {

namespace {

// Set from the loading thread, read on the renderer thread.
std::atomic<JavaVM*> g_vm{nullptr};

// Detaches a thread that this support attached, when the thread ends.
struct AttachedThread {
  JavaVM* attached_to = nullptr;
  ~AttachedThread() {
    if (attached_to != nullptr) attached_to->DetachCurrentThread();
  }
};

thread_local AttachedThread t_attached;

bool call_java(const HostCall& call);

}  // namespace

// True once a Java VM has been handed over.
bool has_vm() {
  return g_vm.load() != nullptr;
}

// Keeps the Java VM for the life of the process.
void set_vm(JavaVM* vm) {
  g_vm.store(vm);
  set_java_route(vm ? call_java : nullptr);
}

// The Java VM handed over, or null.
JavaVM* vm() {
  return g_vm.load();
}

// The calling thread's JNIEnv, attaching the thread if it is not attached yet.
JNIEnv* current_env() {
  JavaVM* java_vm = g_vm.load();
  if (java_vm == nullptr) return nullptr;
  void* env = nullptr;
  jint got = java_vm->GetEnv(&env, JNI_VERSION_1_4);
  if (got == JNI_OK) return static_cast<JNIEnv*>(env);
  if (got != JNI_EDETACHED) return nullptr;
  JNIEnv* attached = nullptr;
  if (java_vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) {
    return nullptr;
  }
  t_attached.attached_to = java_vm;
  return attached;
}

// Clears a pending Java exception; true if there was one.
bool clear_exception(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

// Looks up a static method; a missing class or method is cleared and reported as false.
bool find_static_method(StaticMethod& out, const char* class_path, const char* name,
                        const char* signature) {
  out = StaticMethod{};
  JNIEnv* env = current_env();
  if (env == nullptr) return false;
  jclass cls = env->FindClass(class_path);
  if (cls == nullptr) {
    clear_exception(env);
    return false;
  }
  jmethodID id = env->GetStaticMethodID(cls, name, signature);
  if (id == nullptr) {
    clear_exception(env);
    env->DeleteLocalRef(cls);
    return false;
  }
  out = StaticMethod{env, cls, id};
  return true;
}

namespace {

constexpr const char* kVoidSignature = "()V";
constexpr const char* kTextFlagSignature = "(Ljava/lang/String;Z)Z";

// The bridge's route into Java: the two signatures it calls; any other is not reached. A throw
// inside the host's method is cleared, so it is never left pending for the next JNI call.
bool call_java(const HostCall& call) {
  const bool is_void = std::strcmp(call.signature, kVoidSignature) == 0;
  if (!is_void && std::strcmp(call.signature, kTextFlagSignature) != 0) return false;
  StaticMethod found;
  if (!find_static_method(found, call.class_path, call.method, call.signature)) return false;
  JNIEnv* env = found.env;
  bool reached = true;
  if (is_void) {
    env->CallStaticVoidMethod(found.cls, found.id);
    clear_exception(env);
  } else if (jstring text = env->NewStringUTF(call.text)) {
    env->CallStaticBooleanMethod(found.cls, found.id, text, call.flag ? JNI_TRUE : JNI_FALSE);
    clear_exception(env);
    env->DeleteLocalRef(text);
  } else {
    clear_exception(env);
    reached = false;
  }
  env->DeleteLocalRef(found.cls);
  return reached;
}

}  // namespace

}  // namespace engine::jni

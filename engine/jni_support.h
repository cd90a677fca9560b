// The engine's JNI support: keeps the Java VM, hands out the calling thread's JNIEnv and looks up
// static Java methods. Builds without a JDK: the JNI parts exist only under CASEBOOK_HAVE_JNI.
#pragma once

#if defined(CASEBOOK_HAVE_JNI)
#include <jni.h>
#endif

namespace engine::jni {

// True once a Java VM has been handed over (always false in a build without JNI).
bool has_vm();

#if defined(CASEBOOK_HAVE_JNI)

// Keeps the Java VM for the life of the process (called from JNI_OnLoad; null forgets it).
void set_vm(JavaVM* vm);

// The Java VM handed over, or null.
JavaVM* vm();

// The calling thread's JNIEnv, attaching the thread to the VM if needed (it is then detached when
// the thread ends); null without a VM or when attaching fails.
JNIEnv* current_env();

// What a successful static-method lookup yields. `cls` is a local reference the caller deletes.
struct StaticMethod {
  JNIEnv* env = nullptr;
  jclass cls = nullptr;
  jmethodID id = nullptr;
};

// Looks up a static method by class path ("a/b/C"), name and JNI signature. On failure (no VM,
// class or method missing) clears the pending Java exception, leaves `out` empty, returns false.
bool find_static_method(StaticMethod& out, const char* class_path, const char* name,
                        const char* signature);

// Clears a Java exception left pending by a call into Java; returns true if there was one.
bool clear_exception(JNIEnv* env);

#endif

}  // namespace engine::jni

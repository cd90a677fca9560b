// The engine's JNI support: keeps the Java VM, hands out the calling thread's JNIEnv, looks up
// static Java methods, and routes the host bridge's calls into Java while a VM is kept.
#pragma once

#include <jni.h>

namespace engine::jni {

// True once a Java VM has been handed over.
bool has_vm();

// Keeps the Java VM for the life of the process (called from JNI_OnLoad; null forgets it);
// while one is kept the host bridge's calls go to Java.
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

}  // namespace engine::jni

// A Java VM embedded in a test process: one per process, ever, checking JNI use.
#pragma once

#include <jni.h>

#include <cstdio>
#include <string>

namespace jvmtest {

// Creates the VM with this class path and -Xcheck:jni; null (after a message) on failure.
inline JavaVM* create_embedded_vm(const std::string& class_path, JNIEnv** env) {
  std::string class_path_option = "-Djava.class.path=" + class_path;
  JavaVMOption options[2] = {};
  options[0].optionString = class_path_option.data();
  options[1].optionString = const_cast<char*>("-Xcheck:jni");
  JavaVMInitArgs vm_args{};
  vm_args.version = JNI_VERSION_1_8;
  vm_args.nOptions = 2;
  vm_args.options = options;
  vm_args.ignoreUnrecognized = JNI_FALSE;
  JavaVM* vm = nullptr;
  if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(env), &vm_args) != JNI_OK) {
    std::fprintf(stderr, "could not create a Java VM\n");
    return nullptr;
  }
  return vm;
}

}  // namespace jvmtest

// The host bridge against a real JVM embedded in this process: the test host class (on the class
// path given with --classpath=) records every call through org.casebook.jvmhost.HostCalls.
// One VM per process: each suite is run in its own process with its own class path.
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/backends/jni/jni_support.h"
#include "engine/host_stand_in.h"
#include "tests/jvm/bridge_cases.h"
#include "tests/jvm/embedded_vm.h"

namespace {

using bridge_test::kBridgeCases;
using casebook::DemoClass;

// Set by main before the tests run. A JNIEnv belongs to one thread, so the helpers below may be
// called only from the main thread.
JNIEnv* g_env = nullptr;

// Calls a static method of HostCalls with no arguments, e.g. take "()[Ljava/lang/String;".
jobject call_recorder(const char* name, const char* signature, bool* flag = nullptr) {
  jclass cls = g_env->FindClass("org/casebook/jvmhost/HostCalls");
  if (cls == nullptr) {
    // A failed FindClass leaves an exception pending; ExceptionDescribe prints it and also clears
    // it.
    g_env->ExceptionDescribe();
    ADD_FAILURE() << "HostCalls is not on the class path";
    return nullptr;
  }
  jmethodID id = g_env->GetStaticMethodID(cls, name, signature);
  jobject result = nullptr;
  // A boolean method is chosen by passing flag, the rest by the last character of the signature:
  // "()V" ends in V, while "()[Ljava/lang/String;" ends in a semicolon and returns an object.
  if (flag != nullptr) {
    *flag = g_env->CallStaticBooleanMethod(cls, id) == JNI_TRUE;
  } else if (signature[std::strlen(signature) - 1] == 'V') {
    g_env->CallStaticVoidMethod(cls, id);
  } else {
    result = g_env->CallStaticObjectMethod(cls, id);
  }
  if (g_env->ExceptionCheck()) {
    g_env->ExceptionDescribe();
    ADD_FAILURE() << "HostCalls." << name << " threw";
  }
  // This thread never returns from native code to Java, which would free local references, so they
  // are deleted by hand. A non-null result is one too, and the caller must delete it.
  g_env->DeleteLocalRef(cls);
  return result;
}

// The host calls recorded since the last take.
std::vector<std::string> take_calls() {
  std::vector<std::string> calls;
  auto array = static_cast<jobjectArray>(call_recorder("take", "()[Ljava/lang/String;"));
  if (array == nullptr) return calls;
  for (jsize i = 0; i < g_env->GetArrayLength(array); ++i) {
    auto text = static_cast<jstring>(g_env->GetObjectArrayElement(array, i));
    const char* chars = g_env->GetStringUTFChars(text, nullptr);
    // Copies the characters, which are not valid after the release below.
    calls.emplace_back(chars);
    g_env->ReleaseStringUTFChars(text, chars);
    g_env->DeleteLocalRef(text);
  }
  g_env->DeleteLocalRef(array);
  return calls;
}

// True when a Java exception is pending on this thread (and clears it, to keep the VM usable).
bool exception_pending() {
  if (!g_env->ExceptionCheck()) return false;
  // This call does the clearing as well as the printing.
  g_env->ExceptionDescribe();
  return true;
}

// Every suite: a stand-in that must never be reached while a VM is attached.
class BridgeWithVm : public ::testing::Test {
 protected:
  void SetUp() override {
    // Throws away calls left over from an earlier test.
    take_calls();
    engine::set_host_stand_in([this](std::string_view, std::string_view method, std::string_view) {
      stand_in_calls.emplace_back(method);
    });
  }
  void TearDown() override {
    engine::set_host_stand_in({});
    EXPECT_TRUE(stand_in_calls.empty());
  }

  std::vector<std::string> stand_in_calls;
};

using FullHost = BridgeWithVm;
using HostWithoutInterstitial = BridgeWithVm;
using NoHostClass = BridgeWithVm;

// FullHost, HostWithoutInterstitial and NoHostClass are one fixture under three names. The class
// path of the process decides what the host offers, so each suite passes only with the matching
// one.
TEST_F(FullHost, EachOperationReachesItsJavaMethodAndSetsTheFlagByItsTable) {
  for (const auto& c : kBridgeCases) {
    for (bool before : {false, true}) {
      SCOPED_TRACE(std::string(c.label) + (before ? " from true" : " from false"));
      // Starting from both values tells "unchanged" apart from an operation that sets a fixed
      // value.
      DemoClass::isAdShowing = before;
      c.operation();
      EXPECT_FALSE(exception_pending());
      EXPECT_EQ(take_calls(), std::vector<std::string>{c.recorded});
      EXPECT_EQ(DemoClass::isAdShowing, bridge_test::showing_after(c.effect, before));
    }
  }
}

TEST_F(FullHost, HideThenShowLeavesTheAdShowing) {
  DemoClass::isAdShowing = true;
  DemoClass::hideAd();
  // Neither this nor the next two operations may set the flag again after hideAd cleared it.
  DemoClass::Show_Reword_Ad();
  DemoClass::Preload_Reword_Ad();
  DemoClass::checkAdLoad();
  EXPECT_FALSE(DemoClass::isAdShowing);
  DemoClass::showAd();
  EXPECT_TRUE(DemoClass::isAdShowing);
  EXPECT_EQ(take_calls(), (std::vector<std::string>{"hideAd", "Show_Reword_Ad", "Preload_Reword_Ad",
                                                    "getInt(isRecievedVideoAd,false)", "showAd"}));
}

TEST_F(FullHost, AHostMethodThatThrowsLeavesNoExceptionPending) {
  call_recorder("throwOnNextCall", "()V");
  DemoClass::checkAdLoad();
  EXPECT_FALSE(exception_pending());
  call_recorder("throwOnNextCall", "()V");
  DemoClass::Show_MoreApps();
  EXPECT_FALSE(exception_pending());
  // Nothing is armed to throw here: after two exceptions an ordinary call must still get through.
  DemoClass::share();
  EXPECT_FALSE(exception_pending());
  // The calls that threw are listed too, so they did reach the host.
  EXPECT_EQ(take_calls(), (std::vector<std::string>{"getInt(isRecievedVideoAd,false)",
                                                    "Show_MoreApps", "shareImage"}));
}

TEST_F(FullHost, AThreadOfItsOwnIsAttachedForTheCallAndDetachedWhenItEnds) {
  // A new native thread has no JNIEnv, so the bridge has to attach it for the call.
  std::thread caller([] { DemoClass::showAd(); });
  caller.join();
  EXPECT_EQ(take_calls(), std::vector<std::string>{"showAd"});
  // Starts as true, so that a failed class lookup in call_recorder cannot pass for an ended
  // thread.
  bool caller_alive = true;
  call_recorder("lastCallerAlive", "()Z", &caller_alive);
  EXPECT_FALSE(caller_alive);
}

TEST_F(HostWithoutInterstitial, InterstitialRequestsAreQuietNoOps) {
  for (const auto& c : kBridgeCases) {
    // Compares the text, not the pointers, and leaves the three table rows that share this host
    // method.
    if (std::string(c.method) != "displayInterstitial") continue;
    for (bool before : {false, true}) {
      SCOPED_TRACE(c.label);
      DemoClass::isAdShowing = before;
      c.operation();
      EXPECT_FALSE(exception_pending());
      // The table says "shown" for these rows, but that holds only for a successful call; a failed
      // one must leave the flag alone.
      EXPECT_EQ(DemoClass::isAdShowing, before);
    }
  }
  EXPECT_TRUE(take_calls().empty());
  // The methods the host does offer are still reached.
  DemoClass::isAdShowing = false;
  DemoClass::showAd();
  EXPECT_EQ(take_calls(), std::vector<std::string>{"showAd"});
  EXPECT_TRUE(DemoClass::isAdShowing);
}

TEST_F(NoHostClass, EveryOperationIsAQuietNoOp) {
  for (const auto& c : kBridgeCases) {
    for (bool before : {false, true}) {
      SCOPED_TRACE(c.label);
      DemoClass::isAdShowing = before;
      c.operation();
      EXPECT_FALSE(exception_pending());
      // This covers hideAd too: starting from true, the flag stays true when the host cannot be
      // reached.
      EXPECT_EQ(DemoClass::isAdShowing, before);
    }
  }
  EXPECT_TRUE(take_calls().empty());
}

// Uses a class of the Java library itself, so it does not depend on the class path given.
TEST(JniSupport, FindsAStaticMethodAndReportsMissingOnesWithoutAPendingException) {
  engine::jni::StaticMethod found;
  ASSERT_TRUE(engine::jni::find_static_method(found, "java/lang/Integer", "valueOf",
                                              "(I)Ljava/lang/Integer;"));
  EXPECT_EQ(found.env, g_env);
  EXPECT_NE(found.cls, nullptr);
  EXPECT_NE(found.id, nullptr);
  // The class is a local reference that the caller has to delete. found still holds the old
  // pointer afterwards, so the null checks below show that a failed lookup resets it.
  found.env->DeleteLocalRef(found.cls);

  struct Missing {
    const char *class_path, *name, *signature;
  };
  // One miss for each part: the class, the method name, and the signature, as Integer.valueOf has
  // no overload that takes a long. JNI raises an exception for each, which the lookup has to
  // clear.
  for (const Missing& m : {Missing{"no/such/Class", "valueOf", "(I)Ljava/lang/Integer;"},
                           Missing{"java/lang/Integer", "noSuchMethod", "()V"},
                           Missing{"java/lang/Integer", "valueOf", "(J)Ljava/lang/Integer;"}}) {
    SCOPED_TRACE(std::string(m.class_path) + "." + m.name + m.signature);
    EXPECT_FALSE(engine::jni::find_static_method(found, m.class_path, m.name, m.signature));
    EXPECT_EQ(found.cls, nullptr);
    EXPECT_FALSE(exception_pending());
  }
}

}  // namespace

// Creates the one VM of this process with the class path from --classpath=, then runs the tests.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::string class_path;
  for (int i = 1; i < argc; ++i) {
    // 12 is the length of "--classpath=". The last such argument wins, and without one the path
    // stays empty.
    if (std::strncmp(argv[i], "--classpath=", 12) == 0) class_path = argv[i] + 12;
  }
  // Also fills g_env for this thread, the one RUN_ALL_TESTS runs the tests on.
  JavaVM* vm = jvmtest::create_embedded_vm(class_path, &g_env);
  if (vm == nullptr) return 1;
  engine::jni::set_vm(vm);
  int result = RUN_ALL_TESTS();
  // The bridge has to forget the VM before it is destroyed, so that no later call goes through a
  // dead pointer.
  engine::jni::set_vm(nullptr);
  vm->DestroyJavaVM();
  return result;
}

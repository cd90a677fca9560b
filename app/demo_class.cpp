// The host bridge's operations: one static host method each, through the engine's JNI support or,
// with no Java VM attached, through the host stand-in.
#include "app/demo_class.h"

#include "engine/host_stand_in.h"
#include "engine/jni_support.h"

namespace casebook {

const char* AppActivityClassName =
    "com/quenzelbar/velkandrosmerithquaylefen/velkandrosmerithquaylefen";

bool DemoClass::isAdShowing = true;

namespace {

constexpr const char* kVoidSignature = "()V";
constexpr const char* kCheckAdLoadMethod = "getInt";
constexpr const char* kCheckAdLoadSignature = "(Ljava/lang/String;Z)Z";
[[maybe_unused]] constexpr const char* kVideoAdKey = "isRecievedVideoAd";  // JNI builds only

// What a successful call does to DemoClass::isAdShowing.
enum class Showing { shown, hidden, unchanged };

// Sets the flag as a successful call with this effect asks.
void apply(Showing effect) {
  if (effect == Showing::shown) DemoClass::isAdShowing = true;
  if (effect == Showing::hidden) DemoClass::isAdShowing = false;
}

// Calls the host's static void method `method` "()V"; false when it was not reached.
bool call_void_method(const char* method) {
#if defined(CASEBOOK_HAVE_JNI)
  if (engine::jni::has_vm()) {
    engine::jni::StaticMethod found;
    if (!engine::jni::find_static_method(found, AppActivityClassName, method, kVoidSignature)) {
      return false;
    }
    found.env->CallStaticVoidMethod(found.cls, found.id);
    // A throw inside the host's method must not be left pending for the next JNI call.
    engine::jni::clear_exception(found.env);
    found.env->DeleteLocalRef(found.cls);
    return true;
  }
#endif
  return engine::call_host_stand_in(AppActivityClassName, method, kVoidSignature);
}

// Calls the host's "getInt" with the video-ad key and false, dropping its answer.
bool call_check_ad_load() {
#if defined(CASEBOOK_HAVE_JNI)
  if (engine::jni::has_vm()) {
    engine::jni::StaticMethod found;
    if (!engine::jni::find_static_method(found, AppActivityClassName, kCheckAdLoadMethod,
                                         kCheckAdLoadSignature)) {
      return false;
    }
    jstring key = found.env->NewStringUTF(kVideoAdKey);
    if (key == nullptr) {
      engine::jni::clear_exception(found.env);
      found.env->DeleteLocalRef(found.cls);
      return false;
    }
    found.env->CallStaticBooleanMethod(found.cls, found.id, key, JNI_FALSE);
    engine::jni::clear_exception(found.env);
    found.env->DeleteLocalRef(key);
    found.env->DeleteLocalRef(found.cls);
    return true;
  }
#endif
  return engine::call_host_stand_in(AppActivityClassName, kCheckAdLoadMethod,
                                    kCheckAdLoadSignature);
}

// One bridge operation: call `method`, then set the flag if the call was made.
void request(const char* method, Showing effect) {
  if (call_void_method(method)) apply(effect);
}

}  // namespace

// Interstitial advertisement.
void DemoClass::Show_Intertitial_Ad() {
  request("displayInterstitial", Showing::shown);
}

// Interstitial advertisement, under a second name.
void DemoClass::Show_Admob_Intertitial() {
  request("displayInterstitial", Showing::shown);
}

// Interstitial advertisement, under a third name.
void DemoClass::show_charstboost() {
  request("displayInterstitial", Showing::shown);
}

// Banner advertisement shown.
void DemoClass::showAd() {
  request("showAd", Showing::shown);
}

// Banner advertisement hidden.
void DemoClass::hideAd() {
  request("hideAd", Showing::hidden);
}

// More-apps page.
void DemoClass::Show_MoreApps() {
  request("Show_MoreApps", Showing::shown);
}

// Share action.
void DemoClass::share() {
  request("shareImage", Showing::shown);
}

// Rewarded advertisement; leaves the flag alone.
void DemoClass::Show_Reword_Ad() {
  request("Show_Reword_Ad", Showing::unchanged);
}

// Rewarded advertisement preload; leaves the flag alone.
void DemoClass::Preload_Reword_Ad() {
  request("Preload_Reword_Ad", Showing::unchanged);
}

// Rewarded-advertisement check; leaves the flag alone.
void DemoClass::checkAdLoad() {
  call_check_ad_load();
}

}  // namespace casebook

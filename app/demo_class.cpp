// The host bridge's operations: one static host method each, through the engine's host calls
// (into Java where a VM is attached, else to the host stand-in).
#include "app/demo_class.h"

#include "engine/host_stand_in.h"

namespace casebook {

const char* AppActivityClassName =
    "com/quenzelbar/velkandrosmerithquaylefen/velkandrosmerithquaylefen";

bool DemoClass::isAdShowing = true;

namespace {

constexpr const char* kVoidSignature = "()V";
constexpr const char* kCheckAdLoadMethod = "getInt";
constexpr const char* kCheckAdLoadSignature = "(Ljava/lang/String;Z)Z";
constexpr const char* kVideoAdKey = "isRecievedVideoAd";

// What a successful call does to DemoClass::isAdShowing.
enum class Showing { shown, hidden, unchanged };

// Sets the flag as a successful call with this effect asks.
void apply(Showing effect) {
  if (effect == Showing::shown) DemoClass::isAdShowing = true;
  if (effect == Showing::hidden) DemoClass::isAdShowing = false;
}

// Calls the host's static void method `method` "()V"; false when it was not reached.
bool call_void_method(const char* method) {
  return engine::call_host({AppActivityClassName, method, kVoidSignature});
}

// Calls the host's "getInt" with the video-ad key and false, dropping its answer.
bool call_check_ad_load() {
  return engine::call_host(
      {AppActivityClassName, kCheckAdLoadMethod, kCheckAdLoadSignature, kVideoAdKey, false});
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

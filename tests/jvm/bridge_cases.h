// The host bridge's operations as a table: what each one calls and what it does to isAdShowing.
#pragma once

#include <array>

#include "app/demo_class.h"

namespace bridge_test {

enum class Effect { shown, hidden, unchanged };

struct BridgeCase {
  void (*operation)();
  const char* label;      // for failure messages
  const char* method;     // the host's static method
  const char* signature;  // its JNI signature
  const char* recorded;   // what the JVM test host records for the call
  Effect effect;          // on isAdShowing after a successful call
};

using casebook::DemoClass;

inline const std::array<BridgeCase, 10> kBridgeCases = {{
    {DemoClass::Show_Intertitial_Ad, "Show_Intertitial_Ad", "displayInterstitial", "()V",
     "displayInterstitial", Effect::shown},
    {DemoClass::Show_Admob_Intertitial, "Show_Admob_Intertitial", "displayInterstitial", "()V",
     "displayInterstitial", Effect::shown},
    {DemoClass::show_charstboost, "show_charstboost", "displayInterstitial", "()V",
     "displayInterstitial", Effect::shown},
    {DemoClass::showAd, "showAd", "showAd", "()V", "showAd", Effect::shown},
    {DemoClass::hideAd, "hideAd", "hideAd", "()V", "hideAd", Effect::hidden},
    {DemoClass::Show_MoreApps, "Show_MoreApps", "Show_MoreApps", "()V", "Show_MoreApps",
     Effect::shown},
    {DemoClass::share, "share", "shareImage", "()V", "shareImage", Effect::shown},
    {DemoClass::Show_Reword_Ad, "Show_Reword_Ad", "Show_Reword_Ad", "()V", "Show_Reword_Ad",
     Effect::unchanged},
    {DemoClass::Preload_Reword_Ad, "Preload_Reword_Ad", "Preload_Reword_Ad", "()V",
     "Preload_Reword_Ad", Effect::unchanged},
    {DemoClass::checkAdLoad, "checkAdLoad", "getInt", "(Ljava/lang/String;Z)Z",
     "getInt(isRecievedVideoAd,false)", Effect::unchanged},
}};

// isAdShowing after a successful call that started from `before`.
inline bool showing_after(Effect effect, bool before) {
  if (effect == Effect::shown) return true;
  if (effect == Effect::hidden) return false;
  return before;
}

inline constexpr const char* kHostClassPath =
    "com/quenzelbar/velkandrosmerithquaylefen/velkandrosmerithquaylefen";

}  // namespace bridge_test

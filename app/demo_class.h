// The bridge to the Java host activity: static operations that each call one static method of the
// host's class (advertisements, sharing, more apps).
#pragma once

namespace casebook {

// JNI path of the host activity's class, in the slash-separated form class lookup takes.
extern const char* AppActivityClassName;

// Static operations only; each blocks until the host's method returns. A missing host class or
// method makes an operation a no-op. Where no Java VM is attached, the calls go to the host
// stand-in (engine/host_stand_in.h); with none installed they change nothing.
class DemoClass {
 public:
  DemoClass() = delete;

  // True after a request that shows something, false after hideAd; true at load.
  static bool isAdShowing;

  // Ask the host for an interstitial advertisement ("displayInterstitial").
  static void Show_Intertitial_Ad();
  // Same host call as Show_Intertitial_Ad.
  static void Show_Admob_Intertitial();
  // Same host call as Show_Intertitial_Ad.
  static void show_charstboost();
  // Ask the host to show its banner advertisement ("showAd").
  static void showAd();
  // Ask the host to hide its banner advertisement ("hideAd").
  static void hideAd();
  // Ask the host to open its more-apps page ("Show_MoreApps").
  static void Show_MoreApps();
  // Ask the host to share ("shareImage").
  static void share();
  // Ask the host to show a rewarded advertisement ("Show_Reword_Ad").
  static void Show_Reword_Ad();
  // Ask the host to preload a rewarded advertisement ("Preload_Reword_Ad").
  static void Preload_Reword_Ad();
  // Ask the host whether a rewarded advertisement has arrived ("getInt"); the answer is dropped.
  static void checkAdLoad();
};

}  // namespace casebook

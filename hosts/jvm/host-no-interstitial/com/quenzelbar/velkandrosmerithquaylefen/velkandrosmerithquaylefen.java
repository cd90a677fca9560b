package com.quenzelbar.velkandrosmerithquaylefen;

import org.casebook.jvmhost.HostCalls;

/** A host activity that offers no interstitial advertisement; the rest is recorded. */
public final class velkandrosmerithquaylefen {
  private velkandrosmerithquaylefen() {}

  public static void showAd() {
    HostCalls.record("showAd");
  }

  public static void hideAd() {
    HostCalls.record("hideAd");
  }

  public static void Show_MoreApps() {
    HostCalls.record("Show_MoreApps");
  }

  public static void shareImage() {
    HostCalls.record("shareImage");
  }

  public static void Show_Reword_Ad() {
    HostCalls.record("Show_Reword_Ad");
  }

  public static void Preload_Reword_Ad() {
    HostCalls.record("Preload_Reword_Ad");
  }

  /** Answers whether the named advertisement has arrived; this host says no. */
  public static boolean getInt(String key, boolean fallback) {
    HostCalls.record("getInt(" + key + "," + fallback + ")");
    return false;
  }
}

package org.casebook.jvmhost;

import java.util.ArrayList;
import java.util.List;

/** Records the calls the library makes into the host class, for the JVM host and its tests. */
public final class HostCalls {
  private static final List<String> calls = new ArrayList<>();
  private static Thread lastCaller;
  private static boolean throwNext;

  private HostCalls() {}

  /** Records one call, e.g. "showAd" or "getInt(isRecievedVideoAd,false)". */
  public static synchronized void record(String call) {
    calls.add(call);
    lastCaller = Thread.currentThread();
    if (throwNext) {
      throwNext = false;
      throw new IllegalStateException("host failure requested by the test: " + call);
    }
  }

  /** Returns the calls recorded since the last take, oldest first, and forgets them. */
  public static synchronized String[] take() {
    String[] taken = calls.toArray(new String[0]);
    calls.clear();
    return taken;
  }

  /** Makes the next recorded call throw, as a failing host method would. */
  public static synchronized void throwOnNextCall() {
    throwNext = true;
  }

  /** True while the thread that made the last call is still alive. */
  public static synchronized boolean lastCallerAlive() {
    return lastCaller != null && lastCaller.isAlive();
  }
}

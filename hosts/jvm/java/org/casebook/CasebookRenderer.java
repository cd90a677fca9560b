package org.casebook;

/**
 * The native entry points of libcasebook.so. A host calls them all on its GL renderer thread;
 * touch positions are in frame pixels, origin at the top left, y downwards.
 */
public final class CasebookRenderer {
  private CasebookRenderer() {}

  /** The folder the asset files are read from; call it before the first surfaceCreated. */
  public static native void setAssetRoot(String folder);

  /**
   * The app's android.content.res.AssetManager: the asset files are read straight from the
   * APK's assets/ folder. Call it instead of setAssetRoot, before the first surfaceCreated. A
   * desktop JVM has no asset manager: there the library logs a warning and keeps its folder.
   */
  public static native void setAssetManager(Object assetManager);

  /** The GL surface was created with this size in pixels; the first call starts the game. */
  public static native void surfaceCreated(int width, int height);

  /** The surface changed size and kept its GL context (rotation, a resized window). */
  public static native void surfaceChanged(int width, int height);

  /** Touches went down: one id and position per touch. */
  public static native void touchesBegan(int[] ids, float[] xs, float[] ys);

  /** Touches moved. */
  public static native void touchesMoved(int[] ids, float[] xs, float[] ys);

  /** Touches went up. */
  public static native void touchesEnded(int[] ids, float[] xs, float[] ys);

  /** Touches were taken away by the system. */
  public static native void touchesCancelled(int[] ids, float[] xs, float[] ys);

  /** The back key was pressed. */
  public static native void backKey();

  /** The activity went to the background. */
  public static native void pause();

  /** The activity came back to the foreground. */
  public static native void resume();

  /** Runs one frame; returns false once the game has ended and the host should close. */
  public static native boolean step();
}

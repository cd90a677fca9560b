package org.casebook.jvmhost;

import java.io.File;
import java.util.Arrays;
import org.casebook.CasebookRenderer;

/**
 * Plays the Java host for libcasebook.so: loads it, then runs a list of commands through its
 * native entry points on this one thread (the renderer thread of a real host).
 *
 * <p>Usage: Driver /absolute/path/libcasebook.so COMMAND...
 *
 * <pre>
 *   assets DIR           read the asset files from DIR (before the first surface); a DIR that
 *                        is not a folder ends the run with 2
 *   assetmanager APK     hands the library an asset manager: a String of the APK's path stands
 *                        in for it (the desktop library keeps its folder and logs a warning; the
 *                        Android flavour's Linux build reads the APK through its stand-in)
 *   surface W H          the GL surface was created, W x H pixels
 *   tap X Y              one finger down and up at (X, Y) frame pixels, origin top left
 *   touch PHASE X Y      one touch set of one finger: began, moved, ended or cancelled
 *   ragged X Y           malformed touch sets: null arrays, then a tap at (X, Y) whose id and
 *                        position arrays differ in length (one position in common)
 *   back | pause | resume
 *   frames N             N frames, about 1/60 s apart
 *   calls A,B,...        the host calls since the last check were exactly these ("-": none)
 *   running | ended      the last frame said the game is still running / has ended
 * </pre>
 *
 * Exits with 1 on the first failed check, with 2 on a bad command line.
 */
public final class Driver {
  private static final int[] ONE_ID = {0};
  private static boolean running = true;

  private Driver() {}

  public static void main(String[] args) throws InterruptedException {
    if (args.length < 1) {
      usage("no library given");
    }
    System.load(args[0]);
    int i = 1;
    while (i < args.length) {
      String command = args[i++];
      switch (command) {
        case "assets" -> {
          String folder = stringArg(args, i);
          if (!new File(folder).isDirectory()) {
            usage("assets: no folder '" + folder + "'");
          }
          CasebookRenderer.setAssetRoot(folder);
          i += 1;
        }
        case "assetmanager" -> {
          CasebookRenderer.setAssetManager(stringArg(args, i));
          i += 1;
        }
        case "surface" -> {
          CasebookRenderer.surfaceCreated(intArg(args, i), intArg(args, i + 1));
          i += 2;
        }
        case "tap" -> {
          float[] xs = {floatArg(args, i)};
          float[] ys = {floatArg(args, i + 1)};
          CasebookRenderer.touchesBegan(ONE_ID, xs, ys);
          CasebookRenderer.touchesEnded(ONE_ID, xs, ys);
          i += 2;
        }
        case "touch" -> {
          touch(stringArg(args, i), floatArg(args, i + 1), floatArg(args, i + 2));
          i += 3;
        }
        case "ragged" -> {
          ragged(floatArg(args, i), floatArg(args, i + 1));
          i += 2;
        }
        case "back" -> CasebookRenderer.backKey();
        case "pause" -> CasebookRenderer.pause();
        case "resume" -> CasebookRenderer.resume();
        case "frames" -> {
          frames(intArg(args, i));
          i += 1;
        }
        case "calls" -> {
          expectCalls(stringArg(args, i));
          i += 1;
        }
        case "running" -> check(running, "the game should still be running");
        case "ended" -> check(!running, "the game should have ended");
        default -> usage("unknown command " + command);
      }
    }
    System.out.println("driver: ok");
  }

  // Delivers one single-finger touch set in the given phase.
  private static void touch(String phase, float x, float y) {
    float[] xs = {x};
    float[] ys = {y};
    switch (phase) {
      case "began" -> CasebookRenderer.touchesBegan(ONE_ID, xs, ys);
      case "moved" -> CasebookRenderer.touchesMoved(ONE_ID, xs, ys);
      case "ended" -> CasebookRenderer.touchesEnded(ONE_ID, xs, ys);
      case "cancelled" -> CasebookRenderer.touchesCancelled(ONE_ID, xs, ys);
      default -> usage("unknown touch phase " + phase);
    }
  }

  // Delivers touch sets a careless host might send: null arrays, arrays of unequal length.
  private static void ragged(float x, float y) {
    CasebookRenderer.touchesBegan(null, new float[] {x}, new float[] {y});
    CasebookRenderer.touchesMoved(ONE_ID, null, new float[] {y});
    CasebookRenderer.touchesEnded(ONE_ID, new float[] {x}, null);
    CasebookRenderer.touchesCancelled(null, null, null);
    int[] twoIds = {0, 1};
    CasebookRenderer.touchesBegan(twoIds, new float[] {x}, new float[] {y, y});
    CasebookRenderer.touchesEnded(twoIds, new float[] {x, x}, new float[] {y});
  }

  // Runs n frames at about 60 per second.
  private static void frames(int n) throws InterruptedException {
    for (int f = 0; f < n; f++) {
      running = CasebookRenderer.step();
      Thread.sleep(16);
    }
  }

  // Compares the recorded host calls with a comma-separated list ("-" for none).
  private static void expectCalls(String expected) {
    String[] want = expected.equals("-") ? new String[0] : expected.split(",");
    String[] got = HostCalls.take();
    check(Arrays.equals(want, got),
        "host calls: expected " + Arrays.toString(want) + ", got " + Arrays.toString(got));
  }

  private static void check(boolean ok, String message) {
    if (!ok) {
      System.out.println("driver: FAIL: " + message);
      System.exit(1);
    }
  }

  private static void usage(String message) {
    System.out.println("driver: " + message);
    System.exit(2);
  }

  private static String stringArg(String[] args, int i) {
    if (i >= args.length) {
      usage("missing argument");
    }
    return args[i];
  }

  private static int intArg(String[] args, int i) {
    return Integer.parseInt(stringArg(args, i));
  }

  private static float floatArg(String[] args, int i) {
    return Float.parseFloat(stringArg(args, i));
  }
}

package org.casebook.jvmtest;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.charset.StandardCharsets;
import java.util.TreeSet;
import org.casebook.CasebookRenderer;

/**
 * Checks that a library's dynamic symbols ("nm -D --defined-only") are exactly JNI_OnLoad and one
 * JNI symbol per native method of CasebookRenderer.
 *
 * <p>Usage: ExportCheck NM LIBRARY
 */
public final class ExportCheck {
  private ExportCheck() {}

  public static void main(String[] args) throws IOException, InterruptedException {
    TreeSet<String> expected = new TreeSet<>();
    expected.add("JNI_OnLoad");
    String prefix = "Java_" + mangle(CasebookRenderer.class.getName().replace('.', '/')) + "_";
    for (Method m : CasebookRenderer.class.getDeclaredMethods()) {
      if (Modifier.isNative(m.getModifiers())) {
        expected.add(prefix + mangle(m.getName()));
      }
    }

    Process nm = new ProcessBuilder(args[0], "-D", "--defined-only", args[1]).start();
    TreeSet<String> exported = new TreeSet<>();
    try (BufferedReader out =
        new BufferedReader(new InputStreamReader(nm.getInputStream(), StandardCharsets.UTF_8))) {
      String line;
      while ((line = out.readLine()) != null) {
        String[] fields = line.trim().split("\\s+");
        exported.add(fields[fields.length - 1]);
      }
    }
    if (nm.waitFor() != 0 || exported.isEmpty()) {
      System.out.println("export check: nm failed on " + args[1]);
      System.exit(1);
    }

    TreeSet<String> missing = new TreeSet<>(expected);
    missing.removeAll(exported);
    TreeSet<String> extra = new TreeSet<>(exported);
    extra.removeAll(expected);
    if (!missing.isEmpty() || !extra.isEmpty()) {
      System.out.println("export check: missing " + missing + ", not documented " + extra);
      System.exit(1);
    }
    System.out.println("export check: ok, " + exported);
  }

  // The JNI short-name mangling of a slash-separated name (no overloads, ASCII names).
  private static String mangle(String name) {
    return name.replace("_", "_1").replace('/', '_');
  }
}

// Where the browser for the page's tests and benchmark is, and the flags it starts with.
import fs from 'node:fs';
import path from 'node:path';

// CHROMIUM if set, else the first chromium on PATH, else Debian's.
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir || '.', 'chromium');
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {
      // not here
    }
  }
  return '/usr/bin/chromium';
}

// Headless with WebGL through SwiftShader and sound without a gesture. Chromium's sandbox
// refuses to start as root, so only then is it turned off.
export function chromiumArgs() {
  return [
    ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
    '--disable-dev-shm-usage',
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--autoplay-policy=no-user-gesture-required',
  ];
}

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

// Per-pixel comparison of two PNGs (Buffers), decoded by the page: how many pixels differ by
// more than `tolerance` in any channel, and the mean difference.
export function comparePngs(page, a, b, tolerance) {
  return page.evaluate(
    async (a64, b64, tol) => {
      const pixels = async (b64png) => {
        const bytes = Uint8Array.from(atob(b64png), (c) => c.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const g = canvas.getContext('2d');
        g.drawImage(bitmap, 0, 0);
        return g.getImageData(0, 0, bitmap.width, bitmap.height);
      };
      const [x, y] = await Promise.all([pixels(a64), pixels(b64)]);
      if (x.width !== y.width || x.height !== y.height)
        return {sizes: [x.width, x.height, y.width, y.height]};
      let over = 0;
      let total = 0;
      for (let i = 0; i < x.data.length; i += 4) {
        let worst = 0;
        for (let c = 0; c < 3; ++c) {
          const d = Math.abs(x.data[i + c] - y.data[i + c]);
          total += d;
          worst = Math.max(worst, d);
        }
        if (worst > tol) ++over;
      }
      const count = x.data.length / 4;
      return {width: x.width, height: x.height, over, fraction: over / count, mean: total / (count * 3)};
    },
    a.toString('base64'),
    b.toString('base64'),
    tolerance,
  );
}

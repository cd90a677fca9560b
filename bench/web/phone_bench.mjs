// The web page on a phone: headless Chromium as an 844 x 390 touch screen at 3x, its CPU slowed
// 4x and 6x through the DevTools protocol, the network not throttled; each figure the median of
// fresh browser contexts. For each slowdown: navigation to the title's first frame beside a bare
// page that only draws one WebGL frame on a canvas of the same size (measured in the same run,
// the floor), the longest main-thread task from navigation to case 1's first frame, and the tap
// on case 1's card to the end of the animation frame that draws its room, cold (first entry)
// and warm (entered again through case select).
//
//   node bench/web/phone_bench.mjs build-web/hosts/web [RUNS]
//
// Uses the browser test's packages (scripts/web-setup.sh installs them).
import fs from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {serve} from '../../hosts/web/serve.mjs';
import {chromiumArgs, chromiumPath} from '../../tests/web/browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '../../tests/web/package.json'));
const puppeteer = (await import(require.resolve('puppeteer-core'))).default;

const pageDir = process.argv[2];
const runs = Number(process.argv[3] || 5);
if (!pageDir || !(runs >= 1)) {
  console.error('usage: node phone_bench.mjs PAGE_DIR [RUNS]');
  process.exit(2);
}

// The floor: a page that makes a WebGL canvas of the phone's size and draws one frame.
const bareDir = fs.mkdtempSync(path.join(os.tmpdir(), 'casebook-bare-'));
fs.writeFileSync(path.join(bareDir, 'bare.html'), `<!doctype html>
<html><head><meta name="viewport" content="width=device-width, initial-scale=1">
<style>html, body { margin: 0; background: #000; } canvas { width: 100vw; height: 100vh; display: block; }</style>
</head><body><canvas id="c"></canvas><script>
const c = document.getElementById('c');
c.width = innerWidth * devicePixelRatio;
c.height = innerHeight * devicePixelRatio;
const gl = c.getContext('webgl');
requestAnimationFrame(() => {
  gl.clearColor(0.1, 0.1, 0.1, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  gl.finish();
  window.drawnAt = performance.now();
});
</script></body></html>`);

const server = await serve(pageDir);
const bareServer = await serve(bareDir);
const origin = (s) => `http://127.0.0.1:${s.address().port}`;
const browser = await puppeteer.launch({executablePath: chromiumPath(), headless: 'new', args: chromiumArgs()});

const phone = {width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true};
// Design points (y up) to CSS pixels: the 4:3 picture fills the height, centred.
const scale = phone.height / 768;
const left = (phone.width - 1024 * scale) / 2;
const at = ([x, y]) => [left + x * scale, phone.height - y * scale];

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function openPage(context, rate) {
  const page = await context.newPage();
  await page.setViewport(phone);
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', {rate});
  await page.evaluateOnNewDocument(() => {
    // Long tasks as they come; the touches that start a tap; the end of every animation frame.
    window.longTasks = [];
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.longTasks.push({start: e.startTime, ms: e.duration});
    }).observe({type: 'longtask', buffered: true});
    // While a tap waits for its screen: the first frame after the touch that ends on it.
    window.touchAt = 0;
    window.awaited = null;
    window.tapToFrame = null;
    addEventListener('touchstart', (e) => (window.touchAt = e.timeStamp), {capture: true});
    const raf = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (f) => raf((t) => {
      f(t);
      const end = performance.now();
      if (window.awaited && end > window.touchAt && window.casebook.dump().scene === window.awaited) {
        window.tapToFrame = end - window.touchAt;
        window.frameEnd = end;
        window.awaited = null;
      }
    });
    let handles;
    Object.defineProperty(window, 'casebook', {
      configurable: true,
      get: () => handles,
      set: (v) => {
        handles = v;
        v.ready.then(() => (window.titleAt = performance.now()), () => {});
      },
    });
  });
  return {page, cdp};
}

const scene = () => window.casebook && window.casebook.dump && window.casebook.dump().scene;
async function waitScene(page, name) {
  await page.waitForFunction((s, n) => eval(s)() === n, {timeout: 120000, polling: 50}, `(${scene})`, name);
}
// Every bundle here, so that no tap waits for the network.
async function allFiles(page) {
  await page.waitForFunction(() => window.casebook.loaded && Object.values(window.casebook.files()).every((s) => s === 'here'),
                             {timeout: 120000, polling: 100});
}

// Taps a design point; the time from the touch to the end of the animation frame that first
// draws the screen `awaited` (the check after each frame is not timed).
async function tapToFrame(page, point, awaited) {
  await page.evaluate((a) => {
    window.tapToFrame = null;
    window.awaited = a;
  }, awaited);
  const [x, y] = at(point);
  await page.touchscreen.tap(x, y);
  await page.waitForFunction(() => window.tapToFrame !== null, {timeout: 60000, polling: 20});
  return page.evaluate(() => window.tapToFrame);
}

async function bare(rate) {
  const context = await browser.createBrowserContext();
  const {page} = await openPage(context, rate);
  await page.goto(`${origin(bareServer)}/bare.html`);
  await page.waitForFunction(() => window.drawnAt !== undefined, {timeout: 60000, polling: 10});
  const t = await page.evaluate(() => window.drawnAt);
  await context.close();
  return t;
}

async function visit(rate) {
  const context = await browser.createBrowserContext();
  const {page} = await openPage(context, rate);
  await page.goto(`${origin(server)}/casebook.html`);
  await page.waitForFunction(() => window.titleAt !== undefined, {timeout: 120000, polling: 10});
  const title = await page.evaluate(() => window.titleAt);
  await allFiles(page);
  await sleep(300);
  await tapToFrame(page, [696, 323], 'level_screen');  // Play
  await sleep(500);
  const cold = await tapToFrame(page, [512, 384], 'level_1');  // case 1's card
  const caseOne = await page.evaluate(() => window.frameEnd);
  const longest = await page.evaluate((end) => Math.max(0, ...window.longTasks.filter((e) => e.start < end).map((e) => e.ms)), caseOne);
  const longCount = await page.evaluate((end) => window.longTasks.filter((e) => e.start < end).length, caseOne);
  await sleep(500);
  await page.keyboard.press('Escape');
  await waitScene(page, 'level_screen');
  await sleep(500);
  const warm = await tapToFrame(page, [512, 384], 'level_1');
  await context.close();
  return {title, cold, warm, longest, longCount};
}

const ms = (x) => `${x.toFixed(0)} ms`;
console.log(`${origin(server)}/casebook.html as an 844 x 390 phone at 3x, median of ${runs} fresh contexts`);
for (const rate of [4, 6]) {
  const floors = [], results = [];
  for (let i = 0; i < runs; ++i) {
    floors.push(await bare(rate));
    results.push(await visit(rate));
  }
  const floor = median(floors);
  const title = median(results.map((r) => r.title));
  console.log(`${rate}x CPU:`);
  console.log(`  title's first frame ${ms(title)}, a bare WebGL page's ${ms(floor)}: ${(title / floor).toFixed(2)}x`);
  console.log(`  case card tap to the end of the frame that draws the room: cold ${ms(median(results.map((r) => r.cold)))}, ` +
              `warm ${ms(median(results.map((r) => r.warm)))}`);
  console.log(`  longest main-thread task, navigation to case 1's first frame: ${ms(median(results.map((r) => r.longest)))} ` +
              `(tasks over 50 ms: ${median(results.map((r) => r.longCount))})`);
}
await browser.close();
server.close();
bareServer.close();
fs.rmSync(bareDir, {recursive: true, force: true});

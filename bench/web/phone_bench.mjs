// The web page on a phone: headless Chromium as an 844 x 390 touch screen at 3x, its CPU slowed
// 4x and 6x through the DevTools protocol, the network not throttled; each figure the median of
// fresh browser contexts, after one warm-up visit of each page (a fresh browser's first context
// is slow), the game's page and the bare one taking turns. For each slowdown: navigation to the
// title's first frame beside a bare page that only draws one WebGL frame on a canvas of the same
// size (measured in the same run, the floor), and beside it an emscripten module linked as the
// game's that only draws one frame (the web build's bench/web/casebook-floor); every main-thread task from navigation to case 1's
// first frame (through the cold tap on its card), read from a trace of the page's renderer main
// thread, the longest and how many take over 50 ms (the longtask observer's view beside it: it
// misses the task that runs the code's start, which follows the compile); and the tap on case
// 1's card to the end of the animation frame that draws its room, cold (first entry) and warm
// (entered again through case select). At 4x, frames over 33 ms while a finger drags a
// loose part of case 15's jigsaw for ten seconds, beside a bare WebGL page drawing the sprites
// the board draws as textured quads under the same drag (the peer, in the same run). Every
// visit and bare page is traced alike, so the trace's cost falls on both.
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
import {itemSpot, node} from '../../tests/web/dump.mjs';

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

// The emscripten floor: the web build's bench/web/casebook-floor (floor.cpp), linked as the game
// is, which makes the context and clears one frame; loaded as the game's code is (fetched, then
// its glue run from the bytes and its wasm instantiated from them).
const floorBuild = path.join(pageDir, '../../bench/web');
const hasFloor = fs.existsSync(path.join(floorBuild, 'casebook-floor.wasm'));
if (hasFloor) {
  for (const ext of ['js', 'wasm']) fs.copyFileSync(path.join(floorBuild, `casebook-floor.${ext}`), path.join(bareDir, `casebook-floor.${ext}`));
  fs.writeFileSync(path.join(bareDir, 'floor.html'), `<!doctype html>
<html><head><meta name="viewport" content="width=device-width, initial-scale=1">
<style>html, body { margin: 0; background: #000; } canvas { width: 100vw; height: 100vh; display: block; }</style>
</head><body><canvas id="canvas"></canvas><script>
const canvas = document.getElementById('canvas');
const wasm = fetch('casebook-floor.wasm').then((r) => r.arrayBuffer());
window.Module = {
  canvas,
  instantiateWasm(imports, done) {
    wasm.then((bytes) => WebAssembly.instantiate(bytes, imports)).then((r) => done(r.instance, r.module));
    return {};
  },
};
fetch('casebook-floor.js').then((r) => r.blob()).then((blob) => {
  const script = document.createElement('script');
  script.src = URL.createObjectURL(blob);
  document.body.appendChild(script);
});
</script></body></html>`);
}

// The drag's peer: the board's visible sprites (boxes in design points, given in the address's
// hash, the backdrop first) as textured quads in the same 4:3 picture, the backdrop opaque and
// the rest blended, the vertex buffer filled every frame; a finger moves the last one.
fs.writeFileSync(path.join(bareDir, 'quads.html'), `<!doctype html>
<html><head><meta name="viewport" content="width=device-width, initial-scale=1">
<style>html, body { margin: 0; background: #000; } canvas { width: 100vw; height: 100vh; display: block; }</style>
</head><body><canvas id="c"></canvas><script>
const boxes = JSON.parse(decodeURIComponent(location.hash.slice(1)));
const c = document.getElementById('c');
c.width = innerWidth * devicePixelRatio;
c.height = innerHeight * devicePixelRatio;
const gl = c.getContext('webgl');
const shader = (kind, text) => {
  const s = gl.createShader(kind);
  gl.shaderSource(s, text);
  gl.compileShader(s);
  return s;
};
const program = gl.createProgram();
gl.attachShader(program, shader(gl.VERTEX_SHADER,
  'attribute vec2 p; attribute vec2 uv; varying vec2 v; void main() { v = uv; gl_Position = vec4(p, 0, 1); }'));
gl.attachShader(program, shader(gl.FRAGMENT_SHADER,
  'precision mediump float; uniform sampler2D t; varying vec2 v; void main() { gl_FragColor = texture2D(t, v); }'));
gl.linkProgram(program);
gl.useProgram(program);
const texels = new Uint8Array(512 * 512 * 4);
for (let i = 0; i < texels.length; ++i) texels[i] = (i * 2654435761) >>> 24;
for (let i = 3; i < texels.length; i += 4) texels[i] = 224;
gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 512, 512, 0, gl.RGBA, gl.UNSIGNED_BYTE, texels);
gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
const stride = 16;
gl.enableVertexAttribArray(gl.getAttribLocation(program, 'p'));
gl.enableVertexAttribArray(gl.getAttribLocation(program, 'uv'));
gl.vertexAttribPointer(gl.getAttribLocation(program, 'p'), 2, gl.FLOAT, false, stride, 0);
gl.vertexAttribPointer(gl.getAttribLocation(program, 'uv'), 2, gl.FLOAT, false, stride, 8);
const vertices = new Float32Array(boxes.length * 6 * 4);
// The picture: the largest 4:3 rectangle, centred, in clip space.
const w = Math.min(1, (c.height * 4 / 3) / c.width), h = Math.min(1, (c.width * 3 / 4) / c.height);
let drag = [0, 0], start = null;
addEventListener('touchstart', (e) => { e.preventDefault(); start = [e.touches[0].clientX, e.touches[0].clientY, ...drag]; }, {passive: false});
addEventListener('touchmove', (e) => {
  e.preventDefault();
  const k = 768 / innerHeight / h;
  drag = [start[2] + (e.touches[0].clientX - start[0]) * k, start[3] - (e.touches[0].clientY - start[1]) * k];
}, {passive: false});
function frame() {
  let i = 0;
  boxes.forEach((b, n) => {
    const [dx, dy] = n === boxes.length - 1 ? drag : [0, 0];
    const x0 = ((b[0] + dx) / 512 - 1) * w, x1 = ((b[2] + dx) / 512 - 1) * w;
    const y0 = ((b[1] + dy) / 384 - 1) * h, y1 = ((b[3] + dy) / 384 - 1) * h;
    for (const [x, y, u, v] of [[x0, y0, 0, 1], [x1, y0, 1, 1], [x1, y1, 1, 0], [x0, y0, 0, 1], [x1, y1, 1, 0], [x0, y1, 0, 0]]) {
      vertices[i++] = x; vertices[i++] = y; vertices[i++] = u; vertices[i++] = v;
    }
  });
  gl.clearColor(0, 0, 0, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  gl.bufferData(gl.ARRAY_BUFFER, vertices, gl.STREAM_DRAW);
  // As the game draws it: an opaque backdrop first, the rest blended.
  gl.disable(gl.BLEND);
  gl.drawArrays(gl.TRIANGLES, 0, 6);
  gl.enable(gl.BLEND);
  gl.drawArrays(gl.TRIANGLES, 6, (boxes.length - 1) * 6);
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
window.drawing = true;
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
        performance.mark('casebook-awaited-frame');
        window.awaited = null;
      }
    });
    // Every animation frame's time stamp while `frameTimes` is a list.
    window.frameTimes = null;
    const count = (t) => {
      if (window.frameTimes) window.frameTimes.push(t);
      raf(count);
    };
    raf(count);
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

// The trace's categories: the renderer's tasks, and the page's marks with navigation's start.
const traceCategories = ['disabled-by-default-devtools.timeline', 'devtools.timeline', 'blink.user_timing'];

// Every top-level task of the main thread of the renderer that parsed the page `url`, from its
// navigation's start to the first mark named `until` (or the trace's end): their durations in
// milliseconds.
function mainThreadTasks(trace, url, until) {
  const events = trace.traceEvents;
  const parse = events.find((e) => e.name === 'ParseHTML' && e.args?.beginData?.url?.includes(url));
  if (!parse) throw new Error(`the trace has no parse of ${url}`);
  const onMain = (e) => e.pid === parse.pid && e.tid === parse.tid;
  const navigation = events.filter((e) => e.name === 'navigationStart' && e.pid === parse.pid && e.ts <= parse.ts)
      .reduce((a, e) => (!a || e.ts > a.ts ? e : a), null);
  const from = navigation ? navigation.ts : parse.ts;
  const mark = until && events.find((e) => e.name === until && e.pid === parse.pid);
  const to = mark ? mark.ts : Infinity;
  const tasks = events.filter((e) => onMain(e) && e.ph === 'X' && e.name === 'RunTask' && e.ts >= from && e.ts <= to)
      .sort((a, b) => a.ts - b.ts);
  const top = [];
  for (const t of tasks) {
    const last = top[top.length - 1];
    if (!last || t.ts >= last.ts + last.dur) top.push(t);
  }
  return top.map((t) => t.dur / 1000);
}

async function bare(rate, file = 'bare.html') {
  const context = await browser.createBrowserContext();
  const {page} = await openPage(context, rate);
  await page.tracing.start({categories: traceCategories});
  await page.goto(`${origin(bareServer)}/${file}`);
  await page.waitForFunction(() => window.drawnAt !== undefined, {timeout: 60000, polling: 10});
  const t = await page.evaluate(() => window.drawnAt);
  await page.tracing.stop();
  await context.close();
  return t;
}

async function visit(rate) {
  const context = await browser.createBrowserContext();
  const {page} = await openPage(context, rate);
  await page.tracing.start({categories: traceCategories});
  await page.goto(`${origin(server)}/casebook.html`);
  await page.waitForFunction(() => window.titleAt !== undefined, {timeout: 120000, polling: 10});
  const title = await page.evaluate(() => window.titleAt);
  await allFiles(page);
  await sleep(300);
  await tapToFrame(page, [696, 323], 'level_screen');  // Play
  await sleep(500);
  const cold = await tapToFrame(page, [512, 384], 'level_1');  // case 1's card
  const caseOne = await page.evaluate(() => window.frameEnd);
  const tasks = mainThreadTasks(JSON.parse(new TextDecoder().decode(await page.tracing.stop())), '/casebook.html', 'casebook-awaited-frame');
  const longest = Math.max(0, ...tasks);
  const longCount = tasks.filter((ms) => ms > 50).length;
  const observed = await page.evaluate((end) => window.longTasks.filter((e) => e.start < end).map((e) => e.ms), caseOne);
  const observedLongest = Math.max(0, ...observed);
  await sleep(500);
  await page.keyboard.press('Escape');
  await waitScene(page, 'level_screen');
  await sleep(500);
  const warm = await tapToFrame(page, [512, 384], 'level_1');
  await context.close();
  return {title, cold, warm, longest, longCount, observedLongest, observedCount: observed.length};
}

// A finger down at a design point, moved round a circle of 90 points through it (a turn every
// two seconds, a move every 16 ms) for `seconds`, then to the circle's top, where `during()` is
// asked, and let go where it began; the animation frames' time stamps of the seconds moving,
// and that answer.
async function drag(page, from, seconds, during = async () => null) {
  await page.evaluate(() => (window.frameTimes = []));
  await page.touchscreen.touchStart(...at(from));
  const start = Date.now();
  for (let t = 0; t < seconds; t = (Date.now() - start) / 1000) {
    const a = t * Math.PI;
    await page.touchscreen.touchMove(...at([from[0] + 90 * Math.sin(a), from[1] + 90 * (1 - Math.cos(a))]));
    await sleep(16);
  }
  const times = await page.evaluate(() => window.frameTimes);
  await page.evaluate(() => (window.frameTimes = null));
  await page.touchscreen.touchMove(...at([from[0], from[1] + 180]));
  const seen = await during();
  await page.touchscreen.touchMove(...at(from));
  await page.touchscreen.touchEnd();
  return {times, seen};
}
const over33 = (times) => times.slice(1).filter((t, i) => t - times[i] > 33).length;
const held = async (page, seconds) => page.evaluate((s) => window.casebook.advance(s), seconds);
const tap = async (page, point) => page.touchscreen.tap(...at(point));

// Case 15 reached on the held page (as the browser tests play it: its five items found, the
// evidence card opened), then let go and the CPU slowed; a loose part dragged for ten seconds.
// The frames over 33 ms, of how many, and the boxes the board draws (the dragged part last)
// for the peer.
async function jigsaw(rate) {
  const context = await browser.createBrowserContext();
  const {page, cdp} = await openPage(context, 1);
  await page.goto(`${origin(server)}/casebook.html?hold`);
  await page.evaluate(() => window.casebook.ready);
  await allFiles(page);
  await page.evaluate(() => window.casebook.flag(14, 2));
  await tap(page, [696, 323]);
  await held(page, 0.1);
  for (let p = 1; p < 15; ++p) await tap(page, [950, 384]);
  await tap(page, [512, 384]);
  await held(page, 0.1);
  const room = await page.evaluate(() => window.casebook.dump());
  if (room.scene !== 'level_15') throw new Error(`case 15 did not open: ${room.scene}`);
  await held(page, 0.9);
  for (let item = 0; item < 5; ++item) {
    await tap(page, itemSpot(room, item));
    await held(page, 1);
  }
  await held(page, 3);
  await tap(page, [512, 384]);
  await held(page, 0.5);
  const board = await page.evaluate(() => window.casebook.dump());
  const part = node(board, 'loose_part_5');
  const from = [(part.box[0] + part.box[2]) / 2, (part.box[1] + part.box[3]) / 2];
  const shown = (n) => n.visible && n.box[2] > Math.max(0, n.box[0]) && n.box[3] > Math.max(0, n.box[1]) && n.box[0] < 1024 && n.box[1] < 768;
  // What the game draws: from the last sprite over the whole frame (an opaque one there hides
  // all before it), the dragged part on top.
  const drawn = board.nodes.filter((n) => n !== part && shown(n));
  const backdrop = drawn.findLastIndex((n) => n.box[0] <= 0 && n.box[1] <= 0 && n.box[2] >= 1024 && n.box[3] >= 768);
  const boxes = [...drawn.slice(Math.max(0, backdrop)).map((n) => n.box), part.box];
  await page.evaluate(() => window.casebook.hold(false));
  await cdp.send('Emulation.setCPUThrottlingRate', {rate});
  await sleep(1000);
  const {times, seen} = await drag(page, from, 10, () => page.evaluate(() => window.casebook.dump()));
  const moved = node(seen, 'loose_part_5').box;
  if (!(moved[1] - part.box[1] > 45)) throw new Error(`loose_part_5 did not follow the finger: ${moved} from ${part.box}`);
  await context.close();
  return {over: over33(times), frames: times.length - 1, boxes};
}

// The same drag on the peer page drawing those boxes.
async function peer(rate, boxes) {
  const context = await browser.createBrowserContext();
  const {page} = await openPage(context, rate);
  await page.goto(`${origin(bareServer)}/quads.html#${encodeURIComponent(JSON.stringify(boxes))}`);
  await page.waitForFunction(() => window.drawing, {timeout: 60000, polling: 10});
  await sleep(1000);
  const last = boxes.at(-1);
  const {times} = await drag(page, [(last[0] + last[2]) / 2, (last[1] + last[3]) / 2], 10);
  await context.close();
  return {over: over33(times), frames: times.length - 1};
}

const ms = (x) => `${x.toFixed(0)} ms`;
console.log(`${origin(server)}/casebook.html as an 844 x 390 phone at 3x, median of ${runs} fresh contexts`);
for (const rate of [4, 6]) {
  await bare(rate);
  if (hasFloor) await bare(rate, 'floor.html');
  await visit(rate);
  const floors = [], emscriptenFloors = [], results = [];
  for (let i = 0; i < runs; ++i) {
    floors.push(await bare(rate));
    if (hasFloor) emscriptenFloors.push(await bare(rate, 'floor.html'));
    results.push(await visit(rate));
  }
  const floor = median(floors);
  const title = median(results.map((r) => r.title));
  console.log(`${rate}x CPU:`);
  console.log(`  title's first frame ${ms(title)}, a bare WebGL page's ${ms(floor)}: ${(title / floor).toFixed(2)}x` +
              (hasFloor ? `; an emscripten page linked as the game's, drawing one frame: ${ms(median(emscriptenFloors))}` : ''));
  console.log(`  case card tap to the end of the frame that draws the room: cold ${ms(median(results.map((r) => r.cold)))}, ` +
              `warm ${ms(median(results.map((r) => r.warm)))}`);
  console.log(`  longest main-thread task, navigation to case 1's first frame, from the trace: ${ms(median(results.map((r) => r.longest)))} ` +
              `(tasks over 50 ms: ${median(results.map((r) => r.longCount))}; the longtask observer saw ` +
              `${ms(median(results.map((r) => r.observedLongest)))}, ${median(results.map((r) => r.observedCount))} over 50 ms)`);
  if (rate !== 4) continue;
  const drags = [], peers = [];
  for (let i = 0; i < runs; ++i) {
    drags.push(await jigsaw(rate));
    peers.push(await peer(rate, drags[0].boxes));
  }
  const of = (rs) => `${median(rs.map((r) => r.over))} of ${median(rs.map((r) => r.frames))}`;
  console.log(`  frames over 33 ms while a finger drags a part of case 15's jigsaw for 10 s: ${of(drags)}, ` +
              `a bare WebGL page drawing the board's ${drags[0].boxes.length} quads: ${of(peers)} (goal 0)`);
}
await browser.close();
server.close();
bareServer.close();
fs.rmSync(bareDir, {recursive: true, force: true});

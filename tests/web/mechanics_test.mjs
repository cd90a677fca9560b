// Plays the page's mechanics in headless Chromium against the sim: case 9's camera through all
// its presses to a verdict, and the jigsaws of cases 15 and 20 by mouse and by touch drags to a
// verdict, dump by dump and in pixels; the picture's 4:3 shape between bars on a phone and in a
// wide window, with touches where it is drawn and none on the bars; the "turn your phone"
// prompt over a paused game; and "Play again" after the game ended.
//
//   node mechanics_test.mjs PAGE_DIR SIM
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

import {serve} from '../../hosts/web/serve.mjs';
import {chromiumArgs, chromiumPath} from './browser.mjs';
import {anyFailed, pageChecks} from './checks.mjs';
import {advance, comparePngs, cssAt, design, dump, full, itemSpot, node, pictureOf, playAgainstSim, runSim as simRun, sameState} from './against_sim.mjs';

const [pageDir, simPath] = process.argv.slice(2);
if (!pageDir || !simPath) {
  console.error('usage: node mechanics_test.mjs PAGE_DIR SIM');
  process.exit(2);
}
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'casebook-mechanics-'));
const runSim = (steps, size = design) => simRun(simPath, steps, tmp, size);

const browser = await puppeteer.launch({executablePath: chromiumPath(), headless: 'new', args: chromiumArgs()});
const server = await serve(pageDir);
const base = `http://127.0.0.1:${server.address().port}/casebook.html`;
// Runs one check on a new page; errors on the page fail it.
const check = pageChecks(browser);

// Opens the page, held (frames drawn, stepped only by advance) unless asked, and waits for
// its first frame. Records the page's asks for the whole screen and a landscape lock.
async function open(page, {held = true} = {}) {
  await page.evaluateOnNewDocument(() => {
    window.screenAsks = [];
    Element.prototype.requestFullscreen = function () {
      window.screenAsks.push('fullscreen');
      return Promise.resolve();
    };
    if (screen.orientation)
      screen.orientation.lock = (kind) => {
        window.screenAsks.push(`lock ${kind}`);
        return Promise.resolve();
      };
  });
  await page.goto(held ? `${base}?hold` : base);
  await page.evaluate(() => window.casebook.ready);
}

// Plays the steps on the page and through the sim, every dump and shot compared; the page's
// dumps by label.
async function playBoth(page, steps, viewport = full) {
  return (await playAgainstSim(page, steps, {sim: simPath, dir: tmp, viewport})).at;
}

// Steps built on the case's clock: `until(t)` waits until the case has run t seconds.
class Steps {
  constructor() {
    this.list = [];
    this.frames = 0;
  }
  add(...steps) {
    for (const s of steps) {
      if (s.wait) this.frames += Math.round(s.wait * 60);
      this.list.push(s);
    }
    return this;
  }
  until(t) {
    const frames = Math.round(t * 60) - this.frames;
    assert.ok(frames >= 0, `case time ${t} is past`);
    return frames ? this.add({wait: frames / 60}) : this;
  }
  // Case n from its card (the earlier case's flag set); the case has then run 0.1 s.
  openCase(n) {
    if (n > 1) this.add({flag: [n - 1, 2]});
    this.add({tap: [696, 323], wait: 0.1});
    for (let p = 1; p < n; ++p) this.add({tap: [950, 384]});
    this.add({tap: [512, 384]});
    this.frames = 0;
    return this.add({wait: 0.1, dump: `case ${n}`});
  }
  // The five items from 1 s on, a second apart, each with a dump.
  findItems(layout) {
    for (let item = 0; item < 5; ++item) this.until(1 + item).add({tap: itemSpot(layout, item), dump: `item ${item + 1}`});
    return this;
  }
}

const centre = [512, 384];
const leftCard = [250, 384];
const arrest = [240, 120];

// "solved" or "failed" when that banner is on screen, else null.
function verdictOf(d) {
  for (const name of ['solved_banner', 'failed_banner']) {
    const b = node(d, name).box;
    if (b[0] < design.width && b[2] > 0 && b[1] < design.height && b[3] > 0) return name.replace('_banner', '');
  }
  return null;
}

// The case's first dump through the sim.
const opening = (n) => runSim(new Steps().openCase(n).list).at(-1);

await check('case 9: the camera through its five presses to a verdict, as in the sim', full, async (page) => {
  await open(page);
  const s = new Steps().openCase(9).findItems(opening(9));
  s.until(9).add({tap: centre, dump: 'evidence card'});
  // The camera is in place at 9.5 s; its button pressed once a second, the last press shot.
  for (let press = 1; press <= 5; ++press)
    s.until(9 + press).add({tap: [754, 355], touch: press % 2 === 0, wait: 0.1, dump: `press ${press}`, shot: press === 5 ? 'case-9-photos' : undefined});
  s.until(14.5).add({tap: leftCard, dump: 'card'});
  s.until(15.5).add({tap: arrest, dump: 'arrest'});
  s.until(19).add({dump: 'verdict', shot: 'case-9-verdict'});
  const at = await playBoth(page, s.list);
  for (let press = 1; press <= 5; ++press)
    assert.equal(at[`press ${press}`].nodes.filter((n) => /^photo_sprite_/.test(n.name) && n.visible).length >= 1, true);
  assert.ok(verdictOf(at['verdict']), 'a verdict shows');
});

// The jigsaw of case n: its parts dragged onto their places, each by the mouse or a finger
// as `touchFor(k)` says, then the left card and the arrest.
async function playJigsaw(page, n, touchFor) {
  const s = new Steps().openCase(n).findItems(opening(n));
  s.until(9).add({tap: centre});
  if (n === 20) s.until(9.5).add({tap: leftCard});
  s.add({wait: 0.5, dump: 'jigsaw open'});
  const layout = runSim(s.list).at(-1);
  const box = (name) => node(layout, name).box;
  for (let k = 1; k <= 5; ++k) {
    // A point of the part no higher-numbered part covers, near its lower left corner.
    const own = box(`loose_part_${k}`);
    let pick = null;
    for (let f = 0.1; f < 0.95 && !pick; f += 0.05)
      for (let g = 0.1; g < 0.95 && !pick; g += 0.05) {
        const p = [own[0] + f * (own[2] - own[0]), own[1] + g * (own[3] - own[1])];
        let covered = false;
        for (let m = k + 1; m <= 5; ++m) {
          const b = box(`loose_part_${m}`);
          covered ||= p[0] >= b[0] && p[0] <= b[2] && p[1] >= b[1] && p[1] <= b[3];
        }
        if (!covered) pick = p.map((v) => Math.round(v * 100) / 100);
      }
    assert.ok(pick, `loose_part_${k} has no point of its own`);
    const t = box(`part_target_${k}`);
    const to = [(t[0] + t[2]) / 2, (t[1] + t[3]) / 2];
    const touch = touchFor(k);
    if (k > 1) s.add({wait: 1.5});
    const halfway = [(pick[0] + to[0]) / 2, (pick[1] + to[1]) / 2];
    s.add({down: pick, touch}, {move: halfway, touch}, {move: to, touch}, {up: to, touch, dump: `part ${k}`});
  }
  s.add({wait: 1.5, dump: 'suspects', shot: `case-${n}-solved`});
  s.add({tap: leftCard, wait: 1, dump: 'card'});
  s.add({tap: arrest, wait: 3.5, dump: 'verdict', shot: `case-${n}-verdict`});
  const at = await playBoth(page, s.list);
  for (let k = 1; k <= 5; ++k) assert.equal(node(at[`part ${k}`], `part_target_${k}`).visible, true, `part ${k} placed`);
  assert.ok(verdictOf(at['verdict']), 'a verdict shows');
}

await check('case 15: the jigsaw by mouse and touch drags to a verdict, as in the sim', full, async (page) => {
  await open(page);
  await playJigsaw(page, 15, (k) => k % 2 === 0);
});

await check('case 20: the jigsaw by touch and mouse drags to a verdict, as in the sim', full, async (page) => {
  await open(page);
  await playJigsaw(page, 20, (k) => k % 2 === 1);
});

// In the page: the box of the Play button's green disc and the colour at a point, in the
// PNG's pixels.
async function readShot(page, png, [px, py]) {
  return page.evaluate(async (b64, x0, y0) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = canvas.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const d = g.getImageData(0, 0, bitmap.width, bitmap.height).data;
    let left = Infinity, right = -1, top = Infinity, bottom = -1;
    for (let y = 0; y < bitmap.height; ++y)
      for (let x = 0; x < bitmap.width; ++x) {
        const i = (y * bitmap.width + x) * 4;
        if (d[i + 1] < 120 || d[i + 1] < d[i] + 50 || d[i + 1] < d[i + 2] + 50) continue;
        left = Math.min(left, x);
        right = Math.max(right, x);
        top = Math.min(top, y);
        bottom = Math.max(bottom, y);
      }
    const i = (y0 * bitmap.width + x0) * 4;
    return {width: bitmap.width, height: bitmap.height, disc: [right - left + 1, bottom - top + 1], at: [d[i], d[i + 1], d[i + 2]]};
  }, png.toString('base64'), px, py);
}

// The letterboxed title: its picture against the sim's on a surface of the picture's size, the
// disc round in the page's pixels, a bar's colour, a touch on a bar reaching nothing and one
// on Play opening the case select screen.
async function letterboxed(page, viewport, touch) {
  const ratio = viewport.deviceScaleFactor;
  const p = pictureOf(viewport);
  const size = {width: Math.round(p.w * ratio), height: Math.round(p.h * ratio)};
  await page.waitForFunction((w) => document.getElementById('canvas').width === w, {}, Math.round(viewport.width * ratio));
  await advance(page, 2);
  const canvas = await (await page.$('#canvas')).screenshot({type: 'png'});
  const seen = await readShot(page, canvas, [Math.round((p.x / 2) * ratio), Math.round((viewport.height / 2) * ratio)]);
  assert.deepEqual([seen.width, seen.height], [viewport.width * ratio, viewport.height * ratio]);
  const [w, h] = seen.disc;
  assert.ok(Math.abs(w - h) <= 0.01 * Math.max(w, h), `the disc is ${w} x ${h} pixels`);
  assert.ok(seen.at.every((c) => c === 18), `the bar is ${seen.at}`);

  const picture = await page.screenshot({type: 'png', clip: {x: p.x, y: p.y, width: p.w, height: p.h}});
  const sim = runSim([{wait: 2, dump: 'title', shot: 'letterboxed'}], size);
  sameState(await dump(page), sim[0], 'title');
  const diff = await comparePngs(page, picture, fs.readFileSync(path.join(tmp, 'sim-letterboxed.png')), 32);
  console.log(`  ${viewport.width} x ${viewport.height}: the picture against the sim's shot: ${JSON.stringify(diff)}`);
  assert.equal(diff.width, size.width);
  assert.ok(diff.fraction < 0.002 && diff.mean < 0.5, `the picture differs from the sim's shot (${tmp})`);

  const tap = async (x, y) => (touch ? page.touchscreen.tap(x, y) : page.mouse.click(x, y));
  await tap(p.x / 2, viewport.height / 2);
  await advance(page, 0.1);
  const after = await dump(page);
  assert.equal(after.scene, 'HelloWorld');
  assert.deepEqual(after.events.filter((e) => e.kind === 'log' && /^x=/.test(e.text)), [], 'the bar took no touch');
  await tap(...cssAt(viewport, [696, 323]));
  await advance(page, 0.1);
  assert.equal((await dump(page)).scene, 'level_screen', 'Play where it is drawn');
}

await check('a phone held sideways: the picture 4:3 between bars, touches where it is drawn, the whole screen asked for', {width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true}, async (page) => {
  await open(page);
  await letterboxed(page, {width: 844, height: 390, deviceScaleFactor: 3}, true);
  assert.deepEqual(await page.evaluate(() => window.screenAsks), ['fullscreen', 'lock landscape']);
  assert.equal(await page.$eval('#turn', (e) => getComputedStyle(e).display), 'none');
});

await check('a wide window: the picture 4:3 between bars, clicks where it is drawn', {width: 1280, height: 720, deviceScaleFactor: 1}, async (page) => {
  await open(page);
  await letterboxed(page, {width: 1280, height: 720, deviceScaleFactor: 1}, false);
  assert.deepEqual(await page.evaluate(() => window.screenAsks), [], 'a mouse asks for no whole screen');
});

await check('a phone in portrait: the turn prompt over a paused game, which goes on once turned', {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true}, async (page) => {
  await open(page, {held: false});
  assert.equal(await page.$eval('#turn', (e) => getComputedStyle(e).display), 'flex');
  assert.match(await page.$eval('#turn', (e) => e.textContent), /Turn your phone/);
  const before = await dump(page);
  await new Promise((r) => setTimeout(r, 500));
  const later = await dump(page);
  assert.equal(later.running, false);
  assert.equal(later.time, before.time, 'the clock waits');
  await page.setViewport({width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true});
  await page.waitForFunction(() => getComputedStyle(document.getElementById('turn')).display === 'none');
  await new Promise((r) => setTimeout(r, 500));
  const turned = await dump(page);
  assert.equal(turned.running, true);
  assert.ok(turned.time > later.time, `the clock goes on: ${later.time} then ${turned.time}`);
});

await check('back on the title ends the game; Play again starts a fresh one with only case 1 open', full, async (page) => {
  await open(page);
  await page.evaluate(() => window.casebook.flag(1, 2));
  await page.keyboard.press('Escape');
  await advance(page, 0.1);
  await page.waitForFunction(() => !document.getElementById('again').hidden, {timeout: 10000});
  assert.match(await page.$eval('#message', (e) => e.textContent), /ended/);
  await page.click('#again');
  await page.waitForFunction(() => getComputedStyle(document.getElementById('canvas')).display !== 'none');
  // As a new process: its first dump and its case select screen as the sim's.
  const steps = [{dump: 'fresh title'}, {tap: [696, 323], wait: 0.1, dump: 'case select'}];
  const at = await playBoth(page, steps);
  assert.deepEqual(at['case select'].flags, Array(20).fill(1));
  const locks = at['case select'].nodes.filter((n) => /^lock_icon_/.test(n.name)).map((n) => n.name);
  assert.equal(locks.length, 19);
  assert.ok(!locks.includes('lock_icon_1'));
});

await browser.close();
server.close();
if (!anyFailed() && !process.env.KEEP) fs.rmSync(tmp, {recursive: true, force: true});

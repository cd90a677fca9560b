// Drives the web page in headless Chromium: title -> case select -> case 1 -> items found ->
// the suspect phase, reading the page's dump after each step and checking it against the
// sim's dump of the same script; a screenshot of the canvas against the sim's shot of the
// same moment; a sound effect decoded and started; back key, pause on a hidden tab, a resized
// window and a screen without WebGL.
//
//   node page_test.mjs PAGE_DIR SIM
//
// PAGE_DIR holds casebook.html and its files (the web build's hosts/web), SIM is the native
// build's casebook-sim.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

import {serve} from '../../hosts/web/serve.mjs';
import {advance, click, comparePngs, design, dump, full, itemSpot, node, playAgainstSim, player, runSim as simRun, sameShots as shotsMatch, sameState} from './against_sim.mjs';
import {chromiumArgs, chromiumPath} from './browser.mjs';
import {anyFailed, check as plainCheck, pageChecks, pageErrors} from './checks.mjs';

const [pageDir, simPath] = process.argv.slice(2);
if (!pageDir || !simPath) {
  console.error('usage: node page_test.mjs PAGE_DIR SIM');
  process.exit(2);
}
const chromium = chromiumPath();

const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'casebook-web-'));
const runSim = (steps, size) => simRun(simPath, steps, tmp, size);
const sameShots = (page, shots, size) => shotsMatch(page, shots, tmp, size);
const playBoth = (page, steps) => playAgainstSim(page, steps, {sim: simPath, dir: tmp});

const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: 'new',
  args: chromiumArgs(),
});
const server = await serve(pageDir);
const base = `http://127.0.0.1:${server.address().port}/casebook.html`;
// Runs one check on a new page; errors on the page fail it.
const check = pageChecks(browser);

// Opens the page held (frames drawn but not stepped) and waits for its first frame; records
// the progress bar's values on the way.
async function openHeld(page, {slowNetwork = false} = {}) {
  if (slowNetwork) {
    // About half a second for the pack, so the bar has steps to show.
    const cdp = await page.createCDPSession();
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 5, downloadThroughput: 32 * 1024 * 1024, uploadThroughput: 1024 * 1024,
    });
  }
  await page.evaluateOnNewDocument(() => {
    window.progressSeen = [];
    document.addEventListener('DOMContentLoaded', () => {
      const bar = document.getElementById('loading');
      new MutationObserver(() => window.progressSeen.push(Number(bar.getAttribute('aria-valuenow'))))
          .observe(bar, {attributes: true, attributeFilter: ['aria-valuenow']});
    });
  });
  await page.goto(`${base}?hold`);
  await page.evaluate(() => window.casebook.ready);
}


await check('title to the suspect phase matches the sim, dump by dump and in pixels', full, async (page) => {
  await openHeld(page, {slowNetwork: true});
  const progress = await page.evaluate(() => window.progressSeen);
  assert.ok(progress.some((p) => p > 0 && p < 100), `the progress bar showed no steps: ${progress}`);
  assert.ok(progress.includes(100), `the progress bar never filled: ${progress}`);
  assert.equal(await page.$eval('#loading', (e) => getComputedStyle(e).display), 'none');

  // The way in, with the case select card touched rather than clicked.
  const steps = [
    {dump: 'title'},
    {wait: 3, dump: 'title after 3 s'},
    {tap: [696, 323], wait: 0.1, dump: 'case select'},
    {tap: [512, 384], touch: true, wait: 0.1, dump: 'case 1', shot: 'case-1'},
  ];
  // Each item a second after the last (where the sim's case 1 puts them), then on into the
  // suspect phase.
  const layout = runSim(steps).at(-1);
  const more = [];
  for (let item = 0; item < 5; ++item) {
    more.push({wait: 0.9, tap: itemSpot(layout, item)});
    more.push({wait: 0.1, dump: `item ${item + 1}`});
  }
  // The new evidence's badge, touched once the evidence has come to it, opens the suspects.
  more.push({wait: 3.9, dump: 'evidence in'});
  more.push({tap: [512, 384], wait: 0.5, dump: 'suspect phase', shot: 'suspects'});
  // Every dump against the sim's, and the canvas as the page shows it against the sim's frame
  // of the same moment: the case with its timer and hint counter, and the suspects.
  const {web, at} = await playBoth(page, steps.concat(more));
  assert.equal(web[2].scene, 'level_screen');
  assert.equal(web[3].scene, 'level_1');
  const found = at['item 1'];
  assert.ok(found.events.some((e) => e.kind === 'effect'), 'finding an item plays an effect');
  const suspects = at['suspect phase'];
  assert.ok(node(suspects, 'suspects_backdrop').box[0] < design.width, 'the suspects are on screen: ' + JSON.stringify(suspects.nodes.map((n) => [n.name, n.x, n.y])));

  // The effect of the first find was decoded once and started, on a running context.
  await page.waitForFunction(() => {
    const a = window.casebook.audio();
    return a.events.some((e) => e.kind === 'started' && e.file === 'Change_Sound.mp3');
  }, {timeout: 10000});
  const audio = await page.evaluate(() => window.casebook.audio());
  assert.equal(audio.state, 'running');
  const decoded = audio.events.filter((e) => e.kind === 'decoded' && e.file === 'Change_Sound.mp3');
  const started = audio.events.filter((e) => e.kind === 'started' && e.file === 'Change_Sound.mp3');
  assert.equal(decoded.length, 1, 'the effect is decoded once');
  assert.equal(started.length, 5, 'and started for each of the five finds');
  assert.ok(audio.events.some((e) => e.kind === 'started' && /music/.test(e.file)), 'the music plays');
});

await check('every case opens as in the sim', full, async (page) => {
  await openHeld(page);
  // Each case from the title: its card unlocked and paged to, opened, then back twice.
  const steps = [];
  for (let n = 1; n <= 20; ++n) {
    if (n > 1) steps.push({flag: [n - 1, 2]});
    steps.push({tap: [696, 323], wait: 0.1});
    for (let p = 1; p < n; ++p) steps.push({tap: [950, 384]});
    steps.push({tap: [512, 384], wait: 0.5, dump: `case ${n}`, shot: `case-${n}-open`});
    steps.push({back: true, wait: 0.1}, {back: true, wait: 0.1, dump: `title after case ${n}`});
  }
  const {at} = await playBoth(page, steps);
  for (let n = 1; n <= 20; ++n) assert.equal(at[`case ${n}`].scene, `level_${n}`);
}, {timeout: 240000});

await check('sound waits for a touch; back key, a hidden tab, a lost context and a resized window', full, async (page) => {
  await openHeld(page);
  // A context the browser holds back until a gesture starts on the first touch.
  await page.evaluate(() => Module.casebookAudio.context.suspend());
  assert.equal(await page.evaluate(() => window.casebook.audio().state), 'suspended');
  await click(page, [696, 323], full);
  await page.waitForFunction(() => window.casebook.audio().state === 'running', {timeout: 5000});
  await advance(page, 0.1);
  assert.equal((await dump(page)).scene, 'level_screen');
  await page.keyboard.press('Escape');
  await advance(page, 0.1);
  assert.equal((await dump(page)).scene, 'HelloWorld', 'Escape goes back to the title');

  // Hidden: the game pauses (no frames step) and the music with it; shown again: it goes on.
  const setHidden = (hidden) =>
    page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', {value: h, configurable: true});
      Object.defineProperty(document, 'visibilityState', {value: h ? 'hidden' : 'visible', configurable: true});
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
  await dump(page);
  await setHidden(true);
  const before = await dump(page);
  await advance(page, 0.5);
  const hidden = await dump(page);
  assert.equal(hidden.running, false);
  assert.equal(hidden.frame, before.frame, 'no frames while hidden');
  assert.ok(before.events.some((e) => e.kind === 'music' && e.op === 'pause'));
  await page.waitForFunction(() => Module.casebookAudio.music && Module.casebookAudio.music.buffer);
  assert.equal(await page.evaluate(() => Module.casebookAudio.music.source), null, 'the music stopped');
  await setHidden(false);
  await advance(page, 0.5);
  const shown = await dump(page);
  assert.equal(shown.running, true);
  assert.equal(shown.frame, hidden.frame + 30);
  assert.ok(shown.events.some((e) => e.kind === 'music' && e.op === 'resume'));
  assert.ok(await page.evaluate(() => Module.casebookAudio.music.source !== null), 'the music goes on');

  // A lost WebGL context, then restored: the renderer rebuilds what it had and draws the
  // same frame again.
  const canvasShot = async () => (await page.$('#canvas')).screenshot({type: 'png'});
  const drawn = await canvasShot();
  await page.evaluate(() => {
    const lose = document.getElementById('canvas').getContext('webgl').getExtension('WEBGL_lose_context');
    lose.loseContext();
    return new Promise((resolve) => setTimeout(() => {
      lose.restoreContext();
      resolve();
    }, 100));
  });
  await page.waitForFunction(() => !document.getElementById('canvas').getContext('webgl').isContextLost());
  await new Promise((r) => setTimeout(r, 300));
  const redrawn = await comparePngs(page, await canvasShot(), drawn, 0);
  assert.equal(redrawn.over, 0, `the frame after the context came back differs: ${JSON.stringify(redrawn)}`);

  // A smaller window on a high-density screen: the canvas follows it at the device's
  // pixels, and a tap on the Play button still lands on it.
  const small = {width: 640, height: 480, deviceScaleFactor: 2, hasTouch: true};
  await page.setViewport(small);
  await page.waitForFunction(() => document.getElementById('canvas').width === 1280);
  assert.equal(await page.$eval('#canvas', (c) => c.height), 960);
  await click(page, [696, 323], small);
  await advance(page, 0.1);
  assert.equal((await dump(page)).scene, 'level_screen', 'Play at the scaled spot');
  const shot = await (await page.$('#canvas')).screenshot({type: 'png'});
  assert.ok(shot.length > 1000);
});

await check('a resized window draws as the sim on a surface of the picture\'s size', full, async (page) => {
  await openHeld(page);
  // Wider than 4:3 and on a denser screen: the picture is the largest 4:3 rectangle, 960 x 720
  // pixels 120 from the left, and the sim on a surface of that size draws the same.
  await page.setViewport({width: 800, height: 480, deviceScaleFactor: 1.5});
  await page.waitForFunction(() => document.getElementById('canvas').width === 1200);
  await advance(page, 3);
  const size = {width: 960, height: 720};
  const steps = [{wait: 3, dump: 'title', shot: 'title-960x720'}];
  sameState(await dump(page), runSim(steps, size)[0], 'title');
  const shot = await page.screenshot({type: 'png', clip: {x: 80, y: 0, width: 640, height: 480}});
  await sameShots(page, {'title-960x720': shot}, size);
});

// Title, case select and case 1's room, each drawn after its first frame.
const decodeSteps = [
  {wait: 3, dump: 'title', shot: 'decoded-title'},
  {tap: [696, 323], wait: 0.1, dump: 'case select'},
  {tap: [512, 384], wait: 0.5, dump: 'case 1', shot: 'decoded-room'},
];
const canvasShot = async (page) => (await page.$('#canvas')).screenshot({type: 'png'});
const decodedByWorker = (page) => page.evaluate(() => Module.casebookDecoder.answered);

await check('pictures decoded in the worker draw as those the game decodes itself, pixel for pixel, and as the sim', full, async (page) => {
  await page.goto(`${base}?hold`);
  await page.evaluate(() => window.casebook.ready);
  const withWorker = player(page);
  for (const s of decodeSteps) await withWorker.play(s);
  runSim(decodeSteps);
  await sameShots(page, withWorker.shots);
  assert.ok(await decodedByWorker(page) >= 3, 'the worker decoded the title\'s pictures');

  // The same with no worker to be had: every picture decoded on the page's thread.
  const plain = await browser.newPage();
  try {
    await plain.setViewport(full);
    await plain.evaluateOnNewDocument(() => {
      window.Worker = function () { throw new Error('no workers here'); };
    });
    await plain.goto(`${base}?hold`);
    await plain.evaluate(() => window.casebook.ready);
    const without = player(plain);
    for (const s of decodeSteps) await without.play(s);
    assert.equal(await decodedByWorker(plain), 0);
    for (const name of Object.keys(withWorker.shots)) {
      const diff = await comparePngs(page, withWorker.shots[name], without.shots[name], 0);
      assert.equal(diff.over, 0, `${name}: the worker's pictures draw otherwise: ${JSON.stringify(diff)}`);
    }
  } finally {
    await plain.close();
  }
});

await plainCheck('a picture drawn before the worker has it is decoded then and drawn right; its late answer changes nothing', async () => {
  // A context of its own, so that nothing is kept from earlier visits: the decoder's code held
  // back until case 1's room is drawn.
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const errors = pageErrors(page);
    await page.setViewport(full);
    let release;
    const released = new Promise((resolve) => (release = resolve));
    await page.setRequestInterception(true);
    page.on('request', (r) => (/casebook-decode\.[0-9a-f]+\.wasm$/.test(r.url()) ? released.then(() => r.continue()) : r.continue()));
    await page.goto(`${base}?hold`);
    await page.evaluate(() => window.casebook.ready);
    const {shots, play} = player(page);
    for (const s of decodeSteps) await play(s);
    runSim(decodeSteps);
    await sameShots(page, shots);
    assert.equal(await decodedByWorker(page), 0, 'the worker had nothing back before the room was drawn');

    release();
    await page.waitForFunction(() => Module.casebookDecoder.answered >= 3, {timeout: 30000, polling: 50});
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const diff = await comparePngs(page, shots['decoded-room'], await canvasShot(page), 0);
    assert.equal(diff.over, 0, `the room changed once the worker answered: ${JSON.stringify(diff)}`);
    assert.deepEqual(errors, [], 'errors on the page');
  } finally {
    await context.close();
  }
});

await check('without WebGL the page says so', full, async (page) => {
  await page.evaluateOnNewDocument(() => {
    const original = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return /webgl/.test(kind) ? null : original.call(this, kind, ...rest);
    };
  });
  await page.goto(base);
  const text = await page.$eval('#message', (e) => (getComputedStyle(e).display === 'none' ? '' : e.textContent));
  assert.match(text, /WebGL/);
  assert.equal(await page.$eval('#canvas', (c) => getComputedStyle(c).display), 'none');
});

await browser.close();
server.close();
if (!anyFailed() && !process.env.KEEP) fs.rmSync(tmp, {recursive: true, force: true});

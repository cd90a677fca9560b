// The page's recording in headless Chromium, replayed in the sim: a session played with the
// mouse, a finger, the back key and a resized window on real frames, and a session saved
// with F9 in the middle of case 3 after cases 1 and 2 were solved. Each recording is taken
// through the page's download and replays to the page's own dump (casebook.dump()).
//
//   node record_test.mjs PAGE_DIR SIM
//
// PAGE_DIR holds casebook.html and its files (the web build's hosts/web), SIM is the native
// build's casebook-sim.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

import {serve} from '../../hosts/web/serve.mjs';
import {advance, comparePngs, design, full, itemSpot, node} from './against_sim.mjs';
import {chromiumArgs, chromiumPath} from './browser.mjs';
import {anyFailed, check as report, pageErrors} from './checks.mjs';

const [pageDir, simPath] = process.argv.slice(2);
if (!pageDir || !simPath) {
  console.error('usage: node record_test.mjs PAGE_DIR SIM');
  process.exit(2);
}
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'casebook-record-'));

const browser = await puppeteer.launch({executablePath: chromiumPath(), headless: 'new', args: chromiumArgs()});
const server = await serve(pageDir);
const base = `http://127.0.0.1:${server.address().port}/casebook.html`;
// Runs one check on a new page whose downloads go to a folder of its own; uncaught errors on
// the page fail it.
const check = (name, body) => report(name, async () => {
  const page = await browser.newPage();
  const errors = pageErrors(page, () => true);
  const downloads = fs.mkdtempSync(path.join(tmp, 'downloads-'));
  try {
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
    await page.setViewport(full);
    await body(page, downloads);
    assert.deepEqual(errors, [], 'errors on the page');
  } finally {
    await page.close();
  }
});

// The page's dump; each dump takes the events since the one before, so they are kept here too,
// for the whole session's list.
const taken = new WeakMap();
async function dump(page) {
  const d = await page.evaluate(() => window.casebook.dump());
  taken.set(page, [...(taken.get(page) || []), ...d.events]);
  return d;
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// A mouse click at a design point, on the full-size canvas.
const click = (page, [x, y]) => page.mouse.click(x, design.height - y);

const centre = (n) => [Math.round((n.box[0] + n.box[2]) / 2), Math.round((n.box[1] + n.box[3]) / 2)];

// The page's F9 download, once it is complete.
async function download(page, folder) {
  await page.keyboard.press('F9');
  const file = path.join(folder, 'casebook-recording.txt');
  for (let i = 0; i < 200 && !fs.existsSync(file); ++i) await sleep(50);
  assert.ok(fs.existsSync(file), 'F9 saved no download');
  return fs.readFileSync(file, 'utf8');
}

// The sim's last dump replaying a recording; with `shot`, it also draws the end as that PNG.
function replay(recording, name, shot) {
  const file = path.join(tmp, name);
  fs.writeFileSync(file, shot ? recording.replace(/dump\n$/, `shot ${shot}\ndump\n`) : recording);
  const run = spawnSync(simPath, [file], {encoding: 'utf8'});
  assert.equal(run.status, 0, `casebook-sim failed: ${run.stderr}`);
  const lines = run.stdout.trim().split('\n');
  return JSON.parse(lines[lines.length - 1]);
}

// The page's last dump and the replay's agree in everything but the clock (the page's time is
// its real seconds, the sim's its frames times 1/60; the frame count and the events' times
// agree); the replay's events are all the page's dumps took.
function sameDump(page, shown, sim) {
  const {time: pageTime, ...p} = {...shown, events: taken.get(page)};
  const {time: simTime, ...s} = sim;
  assert.equal(typeof pageTime, 'number');
  assert.equal(typeof simTime, 'number');
  assert.deepEqual(p, s);
}

await check('a session on real frames with the mouse, a finger, the back key and a resize replays to the page\'s dump', async (page, downloads) => {
  await page.goto(base);
  await page.evaluate(() => window.casebook.ready);
  await sleep(2500);
  await click(page, [696, 323]);  // Play
  await sleep(1500);
  await page.touchscreen.tap(512, 384);  // case 1's card, by finger
  for (let i = 0; i < 300 && (await dump(page)).scene !== 'level_1'; ++i) await sleep(100);
  await sleep(1000);
  // A drag across the room with the mouse.
  await page.mouse.move(300, 300);
  await page.mouse.down();
  for (let k = 1; k <= 4; ++k) await page.mouse.move(300 + 30 * k, 300 + 15 * k);
  await page.mouse.up();
  await page.setViewport({width: 800, height: 600, deviceScaleFactor: 1, hasTouch: true});
  await page.waitForFunction(() => document.getElementById('canvas').width === 800);
  await sleep(500);
  await page.touchscreen.tap(100, 100);
  await page.keyboard.press('Escape');
  await sleep(1000);
  // Held, so the dump and the download show the same moment.
  await page.evaluate(() => window.casebook.hold(true));
  const recording = await download(page, downloads);
  const shown = await dump(page);
  assert.equal(await page.evaluate(() => window.casebook.record()), recording, 'casebook.record() is the download');
  for (const line of ['start 1024 768', 'touch began 1 512 384', 'touch began 0 300 468', 'touch moved 0 420 408',
                      'resize 800 600', 'back'])
    assert.ok(recording.includes(`\n${line}\n`) || recording.startsWith(`${line}\n`), `no line '${line}'`);
  assert.match(recording, /\nframe 0\.0\d+\n/, 'real frame steps');
  assert.equal(shown.scene, 'level_screen', 'the back key left case 1');
  sameDump(page, shown, replay(recording, 'real-frames.txt'));
});

// Plays the open standard case to its solution with the mouse on held frames: the items one
// second apart, the evidence panel at 9 s, the criminal card, the arrest, then the level
// button back to the case select screen.
async function solve(page) {
  const layout = await dump(page);
  for (let item = 0; item < 5; ++item) {
    await advance(page, 1);
    await click(page, itemSpot(layout, item));
  }
  await advance(page, 4.2);
  await click(page, [512, 384]);
  await advance(page, 0.6);
  await click(page, centre(node(await dump(page), 'criminal_card')));
  await advance(page, 10.5);
  await click(page, [240, 120]);  // the arrest
  await advance(page, 14);
  await click(page, [512, 200]);  // the level button
  await advance(page, 0.5);
  assert.equal((await dump(page)).scene, 'level_screen', 'the solved case led back to the case select screen');
}

// From the case select screen, pages to case n's card and opens it.
async function open(page, n) {
  for (let turns = 0; turns < 20; ++turns) {
    const d = await dump(page);
    const shown = d.nodes.find((x) => /^case_card_\d+$/.test(x.name) && x.x === 512 && x.y === 384);
    assert.ok(shown, 'no card in the middle');
    const at = Number(shown.name.slice(10));
    if (at === n) break;
    await click(page, at < n ? [950, 384] : [83, 384]);
    await advance(page, 1);
  }
  await click(page, [512, 384]);
  await advance(page, 0.1);
  assert.equal((await dump(page)).scene, `level_${n}`);
}

await check('F9 in the middle of case 3, after cases 1 and 2 were solved, replays to the same state', async (page, downloads) => {
  await page.goto(`${base}?hold`);
  await page.evaluate(() => window.casebook.ready);
  await advance(page, 3);
  await click(page, [696, 323]);
  await advance(page, 1);
  for (const n of [1, 2]) {
    await open(page, n);
    await solve(page);
  }
  await open(page, 3);
  const layout = await dump(page);
  await advance(page, 1);
  await click(page, itemSpot(layout, 0));
  await advance(page, 1.5);
  const recording = await download(page, downloads);
  const shown = await dump(page);
  const canvas = await (await page.$('#canvas')).screenshot({type: 'png'});
  assert.equal(shown.scene, 'level_3');
  assert.deepEqual(shown.flags.slice(0, 3), [2, 2, 1], 'cases 1 and 2 solved, 3 not yet');
  assert.ok(!/^flag /m.test(recording), 'the cases were solved by play, not by flags');
  const simShot = path.join(tmp, 'case-3.png');
  sameDump(page, shown, replay(recording, 'case-3.txt', simShot));
  // The same picture, within the tolerance of the page's test against the sim.
  const diff = await comparePngs(page, canvas, fs.readFileSync(simShot), 32);
  console.log(`  case 3: canvas against the replay's shot: ${JSON.stringify(diff)}`);
  assert.ok(diff.width === 1024 && diff.fraction < 0.002 && diff.mean < 0.5, 'the canvas differs from the replay\'s shot');
});

await browser.close();
server.close();
if (!anyFailed() && !process.env.KEEP) fs.rmSync(tmp, {recursive: true, force: true});

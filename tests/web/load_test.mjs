// How the page loads, in headless Chromium, each check in a fresh browser context: at
// 10 Mbit/s + 40 ms the title comes within half a megabyte and title -> case select -> case 1,
// tapped as soon as each screen is complete, plays as the sim; a tap on a case whose files are
// held back waits with the indicator and a console line, then plays as the sim; code cut off
// is tried again, and code that never comes fails the page with a message; once the title's
// bundle and the code are in, those on the way to case 1 come three at a time, the rest one by
// one, in play order; a second visit
// with the network off plays title -> case 1; a rebuilt page with one changed file is served
// the new file and its old cache is dropped.
//
//   node load_test.mjs PAGE_DIR SIM ASSETS_TOOL PACK
//
// PAGE_DIR is the web build's hosts/web (its code/ holds the linker's output), SIM the native
// casebook-sim, ASSETS_TOOL the native casebook-assets, PACK the pack the page was built from.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';

import {serve} from '../../hosts/web/serve.mjs';
import {advance, click, dump, dumpNow, full, playAgainstSim, runSim, sameState} from './against_sim.mjs';
import {chromiumArgs, chromiumPath} from './browser.mjs';
import {anyFailed, check as report, pageErrors} from './checks.mjs';

const [pageDir, simPath, toolPath, packDir] = process.argv.slice(2);
if (!pageDir || !simPath || !toolPath || !packDir) {
  console.error('usage: node load_test.mjs PAGE_DIR SIM ASSETS_TOOL PACK');
  process.exit(2);
}
const here = path.dirname(fileURLToPath(import.meta.url));
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'casebook-load-'));

const browser = await puppeteer.launch({executablePath: chromiumPath(), headless: 'new', args: chromiumArgs()});
const server = await serve(pageDir);
const base = `http://127.0.0.1:${server.address().port}/casebook.html`;
// Runs one check in a fresh context (its own cache and service worker). Errors on the page
// (but the network's, which checks cause) and warnings the game logs fail it.
const offline = /favicon|ERR_INTERNET_DISCONNECTED|ERR_CONNECTION_RESET/;
const check = (name, body) => report(name, async () => {
  const context = await browser.createBrowserContext();
  const errors = [];
  const console_ = [];
  const newPage = async () => {
    const page = await context.newPage();
    await page.setViewport(full);
    errors.push(pageErrors(page, (m) => offline.test(m.text() + (m.location().url || ''))));
    page.on('console', (m) => console_.push(m.text()));
    return page;
  };
  try {
    await body(newPage, console_);
    assert.deepEqual(errors.flat(), [], 'errors on the page');
  } finally {
    await context.close();
  }
});

// The network at 10 Mbit/s with 40 ms latency; the bytes on the wire of each finished response.
async function throttle(page) {
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', {cacheDisabled: true});
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8,
  });
  const wire = {bytes: 0};
  cdp.on('Network.loadingFinished', (e) => (wire.bytes += e.encodedDataLength));
  return wire;
}

// No log line of the game warns (a missing file would).
function noWarnings(dumps) {
  for (const d of dumps) {
    const warnings = d.events.filter((e) => e.kind === 'log' && /warning/i.test(e.text));
    assert.deepEqual(warnings, [], `warnings in ${d.scene}`);
  }
}

// Title -> case select -> case 1, each tap as soon as the screen before is complete.
const wayIn = [
  {dump: 'title', shot: 'load-title'},
  {tap: [696, 323], wait: 0.1, dump: 'case select', shot: 'load-select'},
  {tap: [512, 384], wait: 0.5, dump: 'case 1', shot: 'load-case-1'},
];

async function playsAsTheSim(page, steps, label) {
  const {web} = await playAgainstSim(page, steps, {sim: simPath, dir: tmp, label: `${label}: `});
  noWarnings(web);
  return web;
}

await check('at 10 Mbit/s + 40 ms the title comes within 0.5 MB, the way to case 1 plays as the sim, the whole game within 6 MB', async (newPage) => {
  const page = await newPage();
  const wire = await throttle(page);
  await page.goto(`${base}?hold`);
  await page.evaluate(() => window.casebook.ready);
  await new Promise((r) => setTimeout(r, 50));
  const before = wire.bytes;
  console.log(`  ${(before / 1e6).toFixed(3)} MB on the wire before the title's first frame`);
  assert.ok(before <= 0.5e6, `${before} bytes before the title`);
  assert.equal((await page.evaluate(() => window.casebook.files())).title, 'here');
  const web = await playsAsTheSim(page, wayIn, 'throttled');
  assert.equal(web[2].scene, 'level_1');
  // The rest follows in the background: every file of all twenty cases within 6 MB.
  await page.evaluate(() => window.casebook.loaded);
  console.log(`  ${(wire.bytes / 1e6).toFixed(3)} MB on the wire for the whole game`);
  assert.ok(wire.bytes <= 6e6, `${wire.bytes} bytes for the whole game`);
});

await check('a tap on a case whose files are held back waits with the indicator, then plays as the sim', async (newPage, lines) => {
  const page = await newPage();
  let release;
  const released = new Promise((r) => (release = r));
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (/casebook-case-1\./.test(request.url())) released.then(() => request.continue());
    else request.continue();
  });
  await page.goto(`${base}?hold`);
  await page.evaluate(() => window.casebook.ready);
  await click(page, [696, 323]);
  await advance(page, 0.1);
  const select = await dump(page);
  assert.equal(select.scene, 'level_screen');
  await page.waitForFunction(() => window.casebook.files().cases === 'here');
  await click(page, [512, 384]);  // case 1's card, its bundle held back
  await page.waitForFunction(() => getComputedStyle(document.getElementById('waiting')).display !== 'none');
  assert.ok(lines.some((l) => /^casebook: waiting for level-1-bg\.png/.test(l)), `no console line names the file: ${lines}`);
  assert.equal(await page.evaluate(() => Module.ccall('casebook_web_pending', 'number', [], [])), 2, 'the tap waits');
  const waiting = await dumpNow(page);
  assert.equal(waiting.scene, 'level_screen', 'nothing of the case is built before its files');
  assert.equal(waiting.frame, select.frame);
  const step = advance(page, 0.5);  // held frames wait too
  await new Promise((r) => setTimeout(r, 300));
  assert.equal((await dumpNow(page)).frame, select.frame, 'no frame steps while the tap waits');
  release();
  await step;
  await page.waitForFunction(() => getComputedStyle(document.getElementById('waiting')).display === 'none');
  const opened = await dump(page);
  const sim = runSim(simPath, [{tap: [696, 323], wait: 0.1, dump: 'select'}, {tap: [512, 384], wait: 0.5, dump: 'case 1'}], tmp);
  sameState(select, sim[0], 'case select');
  sameState(opened, sim[1], 'case 1 after the wait');
  noWarnings([select, opened]);
  const waits = await page.evaluate(() => window.casebook.waits());
  assert.ok(waits.some((w) => w.file === 'level-1-bg.png' && w.bundles.includes('case-1') && w.ms > 0), JSON.stringify(waits));
});

await check('beside the code only the title\'s bundle comes; then the way to case 1 three at a time, the rest one by one', async (newPage) => {
  const page = await newPage();
  const asked = [];
  const held = [];
  let holding = true;
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    const bundle = /casebook-([a-z0-9-]+)\.[0-9a-f]+\.data$/.exec(request.url());
    if (bundle) asked.push(bundle[1]);
    if (bundle && asked.length > 1 && holding) held.push(request);
    else request.continue();
  });
  await page.goto(`${base}?hold`);
  await page.evaluate(() => window.casebook.ready);
  const order = await page.evaluate(() => JSON.parse(document.getElementById('casebook-build').textContent).bundles.map((b) => b.name));
  assert.deepEqual(order.slice(0, 5), ['title', 'select', 'card-2', 'cases', 'case-1']);
  const count = (state) => page.evaluate((s) => Object.values(window.casebook.files()).filter((x) => x === s).length, state);
  const here = (n) => page.waitForFunction((k) => Object.values(window.casebook.files()).filter((s) => s === 'here').length === k, {}, n);
  await page.waitForFunction(() => Object.values(window.casebook.files()).filter((s) => s === 'loading').length === 3);
  assert.deepEqual(asked, order.slice(0, 4), 'the title\'s, then the next three');
  held.splice(0).forEach((r) => r.continue());
  await here(4);
  await page.waitForFunction(() => Object.values(window.casebook.files()).filter((s) => s === 'loading').length === 1);
  assert.deepEqual(asked, order.slice(0, 5), 'then case 1\'s');
  held.splice(0).forEach((r) => r.continue());
  await here(5);
  await page.waitForFunction(() => Object.values(window.casebook.files()).filter((s) => s === 'loading').length === 1);
  await new Promise((r) => setTimeout(r, 200));
  assert.equal(await count('loading'), 1, 'one at a time after case 1\'s');
  assert.deepEqual(asked, order.slice(0, 6));
  holding = false;
  held.splice(0).forEach((r) => r.continue());
  await page.evaluate(() => window.casebook.loaded);
});

// A first visit that loads every file and leaves the service worker in charge.
async function fullVisit(page, url) {
  await page.goto(`${url}?hold`);
  await page.evaluate(() => window.casebook.loaded);
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    // The page's copy of itself is put once the worker is registered (or just before).
    for (let i = 0; i < 100 && !(await caches.match(location.pathname)); ++i) await new Promise((r) => setTimeout(r, 50));
  });
}

await check('a dropped connection for the code is tried again', async (newPage, lines) => {
  const code = /\/casebook\.[0-9a-f]+\.(js|wasm)$/;
  // The first two requests for the code are cut off; the page tries again and plays.
  const page = await newPage();
  let cut = 0;
  await page.setRequestInterception(true);
  page.on('request', (r) => (code.test(r.url()) && cut < 2 ? (++cut, r.abort('connectionreset')) : r.continue()));
  await page.goto(`${base}?hold`);
  await page.evaluate(() => window.casebook.ready);
  assert.equal(cut, 2);
  assert.ok(lines.filter((l) => /^casebook: .*trying again$/.test(l)).length >= 2, `no retry logged: ${lines}`);
  assert.equal((await dump(page)).scene, 'HelloWorld');
});

await check('code that never comes fails the page with a message', async (newPage) => {
  // The script never comes: after its tries the page says so and `ready` fails.
  const never = await newPage();
  await never.setRequestInterception(true);
  never.on('request', (r) => (/\/casebook\.[0-9a-f]+\.js$/.test(r.url()) ? r.abort('connectionreset') : r.continue()));
  await never.goto(`${base}?hold`);
  const outcome = await never.evaluate(() => window.casebook.ready.then(() => 'ready', (e) => `failed: ${e.message}`));
  assert.match(outcome, /^failed/);
  assert.match(await never.evaluate(() => document.body.innerText), /could not be loaded/);
});

await check('a second visit with the network off plays title -> case 1 as the sim', async (newPage) => {
  await fullVisit(await newPage(), base);
  const page = await newPage();
  await page.setOfflineMode(true);
  await page.goto(`${base}?hold`);
  await page.evaluate(() => window.casebook.ready);
  await page.evaluate(() => window.casebook.loaded);
  await playsAsTheSim(page, wayIn, 'offline');
});

await check('a rebuilt page with one changed file is served the new file, not the kept one', async (newPage) => {
  // A copy of the page that is packaged again from a pack with next.png changed.
  const dir = path.join(tmp, 'page');
  fs.mkdirSync(dir);
  for (const name of fs.readdirSync(pageDir))
    if (/^casebook/.test(name)) fs.copyFileSync(path.join(pageDir, name), path.join(dir, name));
  const own = await serve(dir);
  try {
    const url = `http://127.0.0.1:${own.address().port}/casebook.html`;
    const first = await newPage();
    await fullVisit(first, url);
    const sha = (bytes) => crypto.createHash('sha256').update(Buffer.from(bytes)).digest('hex');
    const fileSha = (page) => page.evaluate(() => Array.from(FS.readFile('/assets/next.png')));
    const oldSha = sha(await fileSha(first));
    await first.close();

    const pack = path.join(tmp, 'pack');
    fs.cpSync(packDir, pack, {recursive: true});
    fs.copyFileSync(path.join(packDir, 'back.png'), path.join(pack, 'next.png'));
    const plan = path.join(tmp, 'plan.txt');
    fs.writeFileSync(plan, execFileSync(toolPath, ['plan', pack]));
    const source = path.join(here, '../../hosts/web');
    execFileSync(process.execPath, [path.join(source, 'package.mjs'), '--code', path.join(pageDir, 'code'),
      '--page', path.join(source, 'casebook.html'), '--worker', path.join(source, 'casebook-sw.js'),
      '--pack', pack, '--plan', plan, '--out', dir]);

    const second = await newPage();
    await second.goto(`${url}?hold`);
    await second.evaluate(() => window.casebook.loaded);
    const newSha = sha(await fileSha(second));
    assert.notEqual(newSha, oldSha);
    assert.equal(newSha, sha(fs.readFileSync(path.join(pack, 'next.png'))), 'the new next.png');
    // The new build's worker takes over and keeps only the new build's cache.
    await second.waitForFunction(async () => (await caches.keys()).filter((k) => k.startsWith('casebook-')).length === 1,
                                 {timeout: 20000, polling: 100});
    const id = JSON.parse(/"id":("[0-9a-f]+")/.exec(fs.readFileSync(path.join(dir, 'casebook.html'), 'utf8'))[1]);
    assert.deepEqual(await second.evaluate(async () => caches.keys()), [`casebook-${id}`]);
  } finally {
    own.close();
  }
});

await browser.close();
server.close();
if (!anyFailed() && !process.env.KEEP) fs.rmSync(tmp, {recursive: true, force: true});

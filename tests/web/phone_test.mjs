// The page as a phone's game, in headless Chromium: the browser's back is the game's back
// (against the sim's `back`) until the game ends, and then leaves the page; axe-core finds no
// violation during a throttled load, at the title, in case 1 and on "Play again", where the
// focus is on the button; the page installs (its manifest served and whole, the browser's
// installability check clean); a second visit whose server holds the page still shows the
// title within a second; an upright tablet plays without the "turn your phone" prompt.
//
//   node phone_test.mjs PAGE_DIR SIM
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

import {serve} from '../../hosts/web/serve.mjs';
import {advance, dump, full, playAgainstSim} from './against_sim.mjs';
import {chromiumArgs, chromiumPath} from './browser.mjs';
import {anyFailed, check, pageChecks, pageErrors} from './checks.mjs';

const [pageDir, simPath] = process.argv.slice(2);
if (!pageDir || !simPath) {
  console.error('usage: node phone_test.mjs PAGE_DIR SIM');
  process.exit(2);
}
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'casebook-phone-'));
const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

const browser = await puppeteer.launch({executablePath: chromiumPath(), headless: 'new', args: chromiumArgs()});
const server = await serve(pageDir);
const origin = `http://127.0.0.1:${server.address().port}`;
const base = `${origin}/casebook.html`;
const pageCheck = pageChecks(browser);

// axe-core's violations on the page as it is now: each rule's id, impact and first target.
async function violations(page) {
  if (!(await page.evaluate(() => !!window.axe))) await page.evaluate(axeSource);
  const found = await page.evaluate(async () => (await window.axe.run(document)).violations);
  return found.map((v) => `${v.id} (${v.impact}): ${v.nodes[0] && v.nodes[0].target.join(' ')}`);
}

await pageCheck('back is the game\'s back until the game ends, then it leaves; axe finds nothing on the way', full, async (page) => {
  // During a slow load: the bar is up.
  const cdp = await page.createCDPSession();
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 300, downloadThroughput: 100 * 1024, uploadThroughput: 100 * 1024,
  });
  await page.goto('data:text/html,<title>elsewhere</title>');
  await page.goto(`${base}?hold`, {waitUntil: 'domcontentloaded'});
  await page.waitForFunction(() => getComputedStyle(document.getElementById('loading')).display !== 'none');
  assert.deepEqual(await violations(page), [], 'axe during the load');
  await cdp.send('Network.emulateNetworkConditions', {offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
  await page.evaluate(() => window.casebook.ready);
  assert.deepEqual(await violations(page), [], 'axe at the title');

  // Into case 1, then the browser's back twice: case select, then the title, as the sim's `back`.
  const steps = [
    {wait: 3},
    {tap: [696, 323], wait: 0.1},
    {tap: [512, 384], wait: 0.5, dump: 'case 1'},
    {back: 'browser', wait: 0.1, dump: 'case select after back'},
    {back: 'browser', wait: 0.1, dump: 'title after back'},
  ];
  const {at} = await playAgainstSim(page, steps, {sim: simPath, dir: tmp});
  assert.equal(at['case 1'].scene, 'level_1');
  assert.equal(at['case select after back'].scene, 'level_screen');
  assert.equal(at['title after back'].scene, 'HelloWorld');
  assert.equal(new URL(page.url()).pathname, '/casebook.html', 'the page stays');
  assert.equal(await page.evaluate(() => history.state && history.state.casebook), 'game', 'its own entry is back');
  // axe in case 1 (opened again).
  await page.mouse.click(696, 768 - 323);
  await advance(page, 0.1);
  await page.mouse.click(512, 384);
  await advance(page, 0.5);
  assert.equal((await dump(page)).scene, 'level_1');
  assert.deepEqual(await violations(page), [], 'axe in case 1');
  await page.keyboard.press('Escape');
  await advance(page, 0.1);
  await page.keyboard.press('Escape');
  await advance(page, 0.1);
  assert.equal((await dump(page)).scene, 'HelloWorld');

  // Back on the title ends the game: "Play again", focused; the next back leaves the page.
  await page.goBack();
  await advance(page, 0.1);
  await page.waitForFunction(() => !document.getElementById('again').hidden, {timeout: 10000});
  assert.equal(await page.evaluate(() => document.activeElement.id), 'again', 'the focus is on Play again');
  assert.deepEqual(await violations(page), [], 'axe on the Play again page');
  await page.goBack();
  await page.waitForFunction(() => document.title === 'elsewhere', {timeout: 10000});

  // Forward again: the page that ended or a new game, never a half-state.
  await page.goForward();
  const shown = await page.waitForFunction(() => {
    const visible = (id) => document.getElementById(id) && getComputedStyle(document.getElementById(id)).display !== 'none';
    if (visible('message') && !document.getElementById('again').hidden) return 'play again';
    if (visible('canvas') && !visible('loading') && !visible('message')) return 'game';
    return null;
  }, {timeout: 20000, polling: 50});
  console.log(`  forward again: ${await shown.jsonValue()}`);
  if ((await shown.jsonValue()) === 'play again') {
    await page.click('#again');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas', 'the game has the focus');
  }
  await page.evaluate(() => window.casebook.ready);
  assert.equal((await dump(page)).scene, 'HelloWorld');
}, {timeout: 180000});

await pageCheck('the page installs: its manifest served whole with icons that exist, no installability error', full, async (page) => {
  await page.goto(`${base}?hold`);
  await page.evaluate(() => window.casebook.loaded);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const head = await page.evaluate(() => ({
    manifest: document.querySelector('link[rel=manifest]') && document.querySelector('link[rel=manifest]').href,
    touchIcon: document.querySelector('link[rel=apple-touch-icon]') && document.querySelector('link[rel=apple-touch-icon]').href,
    theme: document.querySelector('meta[name=theme-color]') && document.querySelector('meta[name=theme-color]').content,
    description: document.querySelector('meta[name=description]') && document.querySelector('meta[name=description]').content,
  }));
  assert.ok(head.manifest && head.touchIcon && head.theme && head.description, JSON.stringify(head));
  const manifest = await (await fetch(head.manifest)).json();
  for (const key of ['name', 'short_name', 'description', 'start_url', 'scope', 'background_color', 'theme_color'])
    assert.ok(manifest[key], `the manifest has no ${key}`);
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'landscape');
  assert.deepEqual(manifest.icons.map((i) => i.sizes).sort(), ['192x192', '512x512']);
  assert.ok(manifest.icons.some((i) => /maskable/.test(i.purpose)), 'a maskable icon');
  for (const icon of manifest.icons) {
    const url = new URL(icon.src, head.manifest);
    const response = await fetch(url);
    assert.equal(response.status, 200, icon.src);
    const bytes = Buffer.from(await response.arrayBuffer());
    const side = Number(icon.sizes.split('x')[0]);
    assert.deepEqual([bytes.readUInt32BE(16), bytes.readUInt32BE(20)], [side, side], `${icon.src} is ${icon.sizes}`);
    assert.ok(await page.evaluate(async (u) => !!(await caches.match(u)), url.href), `${icon.src} is kept offline`);
  }
  const cdp = await page.createCDPSession();
  const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
  console.log(`  installability errors: ${JSON.stringify(installabilityErrors)}`);
  assert.deepEqual(installabilityErrors, []);
});

// A server in front of the page's that holds the page's own answers while `held.on` is true.
async function holdingServer(target, held) {
  const front = http.createServer((req, res) => {
    const forward = () => {
      const back = http.request({host: '127.0.0.1', port: target, path: req.url, method: req.method, headers: req.headers}, (r) => {
        res.writeHead(r.statusCode, r.headers);
        r.pipe(res);
      });
      back.on('error', () => res.destroy());
      req.pipe(back);
    };
    if (held.on && /^\/casebook\.html/.test(req.url)) setTimeout(forward, held.ms);
    else forward();
  });
  await new Promise((resolve) => front.listen(0, '127.0.0.1', resolve));
  return front;
}

await check('a second visit whose server holds the page 10 s shows the title within 1 s', async () => {
  const held = {on: false, ms: 10000};
  const front = await holdingServer(server.address().port, held);
  const context = await browser.createBrowserContext();
  try {
    const url = `http://127.0.0.1:${front.address().port}/casebook.html?hold`;
    const first = await context.newPage();
    const errors = pageErrors(first);
    await first.goto(url);
    await first.evaluate(() => window.casebook.loaded);
    await first.evaluate(async () => {
      await navigator.serviceWorker.ready;
      for (let i = 0; i < 100 && !(await caches.match(location.pathname)); ++i) await new Promise((r) => setTimeout(r, 50));
    });
    await first.close();
    held.on = true;
    const second = await context.newPage();
    errors.push(...pageErrors(second));
    const start = Date.now();
    await second.goto(url, {waitUntil: 'domcontentloaded', timeout: 30000});
    await second.evaluate(() => window.casebook.ready);
    const ms = Date.now() - start;
    console.log(`  the held second visit's title after ${ms} ms`);
    assert.equal((await dump(second)).scene, 'HelloWorld');
    assert.ok(ms <= 1000, `the title after ${ms} ms`);
    assert.deepEqual(errors, [], 'errors on the page');
  } finally {
    await context.close();
    front.closeAllConnections();
    front.close();
  }
}, {timeout: 60000});

await pageCheck('an upright tablet plays between bars, not asked to turn', {width: 1024, height: 1366, deviceScaleFactor: 2, isMobile: true, hasTouch: true}, async (page) => {
  await page.goto(base);
  await page.evaluate(() => window.casebook.ready);
  const before = await dump(page);
  await new Promise((r) => setTimeout(r, 500));
  const later = await dump(page);
  assert.equal(await page.$eval('#turn', (e) => getComputedStyle(e).display), 'none');
  assert.equal(later.running, true);
  assert.ok(later.time > before.time, `the clock goes on: ${before.time} then ${later.time}`);
});

await browser.close();
server.close();
if (!anyFailed() && !process.env.KEEP) fs.rmSync(tmp, {recursive: true, force: true});

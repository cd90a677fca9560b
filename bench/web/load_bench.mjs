// How the web page loads, in headless Chromium with the network throttled through the DevTools
// protocol and the browser's HTTP cache off, each figure the median of fresh browser contexts:
// bytes on the wire and time from navigation to the title's first complete frame, beside the
// physical floor (those bytes at that bandwidth plus two round trips: the page, then its
// files), counting only what was requested before the title was up; the same until case 1 is
// on screen when the player taps as soon as each screen is
// complete; the whole game's bytes; and a second visit's time to the title with the network
// off.
//
//   node bench/web/load_bench.mjs build-web/hosts/web [RUNS]
//
// Uses the browser test's packages (scripts/web-setup.sh installs them).
import {createRequire} from 'node:module';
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
  console.error('usage: node load_bench.mjs PAGE_DIR [RUNS]');
  process.exit(2);
}
const server = await serve(pageDir);
const url = `http://127.0.0.1:${server.address().port}/casebook.html`;
const browser = await puppeteer.launch({executablePath: chromiumPath(), headless: 'new', args: chromiumArgs()});

const links = [
  {name: 'no throttling', latency: 0, bytesPerSecond: 0},
  {name: '10 Mbit/s + 40 ms', latency: 40, bytesPerSecond: 10e6 / 8},
  {name: '1.6 Mbit/s + 150 ms', latency: 150, bytesPerSecond: 1.6e6 / 8},
];

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A page in `context` with the link's conditions and the HTTP cache off (but for `httpCache`);
// counts the bytes on the wire of every finished response, and of those requested before the
// title was up.
async function openPage(context, link, {httpCache = false} = {}) {
  const page = await context.newPage();
  await page.setViewport({width: 1024, height: 768, deviceScaleFactor: 1});
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  // A disabled cache through the protocol also goes past the page's service worker.
  if (!httpCache) await cdp.send('Network.setCacheDisabled', {cacheDisabled: true});
  if (link.bytesPerSecond) {
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: link.latency, downloadThroughput: link.bytesPerSecond, uploadThroughput: link.bytesPerSecond,
    });
  }
  // Bytes of every response, and of those requested before the title was up.
  const wire = {bytes: 0, titleBytes: 0, titleSeen: false};
  const beforeTitle = new Set();
  cdp.on('Network.requestWillBeSent', (e) => {
    if (!wire.titleSeen) beforeTitle.add(e.requestId);
  });
  cdp.on('Network.loadingFinished', (e) => {
    wire.bytes += e.encodedDataLength;
    if (beforeTitle.has(e.requestId)) wire.titleBytes += e.encodedDataLength;
  });
  await page.exposeFunction('titleSeen', () => (wire.titleSeen = true));
  // The moment the title's first complete frame is up (the page's ready), in page time.
  await page.evaluateOnNewDocument(() => {
    let handles;
    Object.defineProperty(window, 'casebook', {
      configurable: true,
      get: () => handles,
      set: (v) => {
        handles = v;
        v.ready.then(() => {
          window.titleAt = performance.now();
          window.titleSeen();
        }, () => {});
      },
    });
  });
  return {page, cdp, wire};
}

// Polls the page until `test` holds; its page time then.
async function until(page, test, arg, timeout = 300000) {
  await page.waitForFunction(test, {timeout, polling: 10}, arg);
  return page.evaluate(() => performance.now());
}

const scene = () => window.casebook && window.casebook.dump && window.casebook.dump().scene;

// One fresh visit: title, then Play and case 1 tapped as soon as each screen is complete.
async function visit(link, {toCaseOne = true, whole = false} = {}) {
  const context = await browser.createBrowserContext();
  const {page, wire} = await openPage(context, link);
  await page.goto(url);
  await page.waitForFunction(() => window.titleAt !== undefined, {timeout: 300000, polling: 10});
  const title = await page.evaluate(() => window.titleAt);
  await sleep(50);  // the finishing events of the title's files
  // Bundles requested after the title are the next screens', not the title's.
  const titleBytes = wire.titleBytes;
  const result = {title, titleBytes};
  if (toCaseOne) {
    await page.mouse.click(696, 768 - 323);  // Play
    await until(page, (s) => eval(s)() === 'level_screen', `(${scene})`);
    await page.mouse.click(512, 768 - 384);  // case 1's card
    result.caseOne = await until(page, (s) => eval(s)() === 'level_1', `(${scene})`);
    await sleep(50);
    result.caseOneBytes = wire.bytes;
  }
  if (whole) {
    await page.evaluate(() => window.casebook.loaded || window.casebook.ready);
    await sleep(500);
    result.wholeBytes = wire.bytes;
    // The second visit: the network off, a new page in the same context.
    // The page's worker, if it registers one within a few seconds of the last file.
    const kept = await page.evaluate(async () => {
      for (let i = 0; i < 50 && 'serviceWorker' in navigator; ++i) {
        if (await navigator.serviceWorker.getRegistration()) {
          await navigator.serviceWorker.ready;
          // The page's copy of itself is put once the worker is registered (or just before).
          for (let j = 0; j < 100 && !(await caches.match(location.pathname)); ++j) await new Promise((r) => setTimeout(r, 50));
          return true;
        }
        await new Promise((r) => setTimeout(r, 100));
      }
      return false;
    });
    await sleep(500);
    const second = await openPage(context, {bytesPerSecond: 0}, {httpCache: true});
    await second.page.setOfflineMode(true);
    try {
      await second.page.goto(url, {timeout: 10000});
      await second.page.waitForFunction(() => window.titleAt !== undefined, {timeout: 10000, polling: 10});
      result.offline = await second.page.evaluate(() => window.titleAt);
      result.offlineAll = await second.page.evaluate(async () => {
        await window.casebook.loaded;
        return Object.values(window.casebook.files()).every((s) => s === 'here');
      });
    } catch (e) {
      result.offline = null;
    }
    result.kept = kept;
  }
  await context.close();
  return result;
}

const mb = (n) => `${(n / 1e6).toFixed(2)} MB`;
const s = (ms) => `${(ms / 1000).toFixed(2)} s`;
const floor = (bytes, link) => (link.bytesPerSecond ? (bytes / link.bytesPerSecond) * 1000 : 0) + 2 * link.latency;

console.log(`${url}, median of ${runs} fresh contexts, the HTTP cache off`);
for (const link of links) {
  const results = [];
  for (let i = 0; i < runs; ++i) results.push(await visit(link));
  const title = median(results.map((r) => r.title));
  const titleBytes = median(results.map((r) => r.titleBytes));
  console.log(`${link.name}:`);
  console.log(`  title's first complete frame: ${s(title)} after ${mb(titleBytes)} on the wire (floor ${s(floor(titleBytes, link))})`);
  if (results[0].caseOne !== undefined) {
    const caseOne = median(results.map((r) => r.caseOne));
    const caseOneBytes = median(results.map((r) => r.caseOneBytes));
    console.log(`  case 1 on screen, tapping as soon as each screen is complete: ${s(caseOne)} after ${mb(caseOneBytes)} (floor ${s(floor(caseOneBytes, link))})`);
  }
}
const wholeRuns = [];
for (let i = 0; i < runs; ++i) wholeRuns.push(await visit(links[0], {toCaseOne: false, whole: true}));
console.log(`whole game on the wire: ${mb(median(wholeRuns.map((r) => r.wholeBytes)))}`);
const offline = wholeRuns.map((r) => r.offline);
if (offline.some((t) => t === null)) {
  console.log(`second visit, network off: does not load (${offline.filter((t) => t === null).length} of ${runs})`);
} else {
  console.log(`second visit, network off: title in ${s(median(offline))}; every bundle from the cache: ` +
              `${wholeRuns.every((r) => r.offlineAll) ? 'yes' : 'no'}`);
}
await browser.close();
server.close();

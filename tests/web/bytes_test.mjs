// The page trusts no byte it did not make, in headless Chromium: through a server in front of
// the page's that spoils chosen answers (a byte changed, a body cut short, an HTML page in
// place of a file), each case in a browser context of its own, the page either plays with the
// right bytes (and keeps only those) or, when a file never comes whole, says which one; a bad
// copy already kept is never used; and two builds at one address never mix.
//
//   node bytes_test.mjs PAGE_DIR
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

import {serve} from '../../hosts/web/serve.mjs';
import {full} from './against_sim.mjs';
import {chromiumArgs, chromiumPath} from './browser.mjs';
import {anyFailed, check, pageErrors} from './checks.mjs';

const pageDir = process.argv[2];
if (!pageDir) {
  console.error('usage: node bytes_test.mjs PAGE_DIR');
  process.exit(2);
}
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'casebook-bytes-'));
const browser = await puppeteer.launch({executablePath: chromiumPath(), headless: 'new', args: chromiumArgs()});

// The build's table, as the page carries it.
const tableOf = (dir) =>
  JSON.parse(/<script id="casebook-build" type="application\/json">(.*?)<\/script>/s.exec(fs.readFileSync(path.join(dir, 'casebook.html'), 'utf8'))[1]);
const table = tableOf(pageDir);
const names = {
  js: table.js, wasm: table.wasm, title: table.bundles[0].url, case1: table.bundles.find((b) => b.name === 'case-1').url,
  pageScript: /<script src="(casebook-page\.[0-9a-f]+\.js)"/.exec(fs.readFileSync(path.join(pageDir, 'casebook.html'), 'utf8'))[1],
};
const sha = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

// A server in front of `dir`'s that passes each answer through `spoil(name, body, count)` (the
// count of requests for that name so far, from 1), which gives the body to send instead, or
// null to send the file as it is. Bodies go uncompressed.
async function spoilingServer(dir, spoil) {
  const inner = await serve(dir);
  const counts = new Map();
  const front = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname.slice(1)) || 'casebook.html';
    counts.set(name, (counts.get(name) || 0) + 1);
    const headers = {...req.headers, 'accept-encoding': 'identity'};
    const back = http.request({host: '127.0.0.1', port: inner.address().port, path: req.url, method: req.method, headers}, (r) => {
      const chunks = [];
      r.on('data', (c) => chunks.push(c));
      r.on('end', () => {
        const body = Buffer.concat(chunks);
        const spoilt = r.statusCode === 200 ? spoil(name, body, counts.get(name)) : null;
        const out = spoilt || body;
        const h = {...r.headers, 'content-length': String(out.length)};
        delete h.etag;
        res.writeHead(r.statusCode, h);
        res.end(out);
      });
    });
    back.on('error', () => res.destroy());
    req.pipe(back);
  });
  await new Promise((resolve) => front.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${front.address().port}/casebook.html`,
    counts,
    close() {
      if (!front.listening) return;
      front.closeAllConnections();
      front.close();
      inner.close();
    },
  };
}

const flip = (body) => {
  const out = Buffer.from(body);
  out[out.length >> 1] ^= 0x20;
  return out;
};
const cut = (body) => body.subarray(0, body.length >> 1);
const html = () => Buffer.from('<!doctype html><title>Not found</title><p>Nothing here.</p>');

// What the page came to: 'ready' once every bundle is here, else the message it shows.
async function outcome(page, url) {
  await page.goto(`${url}?hold`);
  await page.waitForFunction(() => window.casebook, {timeout: 20000});
  const result = await page.evaluate(() => {
    const message = document.getElementById('message');
    let watch;
    return new Promise((resolve) => {
      watch = setInterval(() => getComputedStyle(message).display !== 'none' && resolve('failed'), 50);
      window.casebook.ready.then(() => window.casebook.loaded).then(() => resolve('ready'), () => resolve('failed'));
    }).finally(() => clearInterval(watch));
  });
  const shown = await page.evaluate(() => {
    const m = document.getElementById('message');
    return m && getComputedStyle(m).display !== 'none' ? m.textContent.trim() : '';
  });
  return {result, shown};
}

// The bytes of every build file the page's cache keeps, by name, against the build's own.
async function keptCopiesAreTrue(page) {
  await page.evaluate(() => window.casebook.kept);
  const kept = await page.evaluate(async (id) => {
    const cache = await caches.open(`casebook-${id}`);
    const out = {};
    for (const request of await cache.keys()) {
      const name = new URL(request.url).pathname.slice(1);
      if (name === 'casebook.html') continue;
      out[name] = Array.from(new Uint8Array(await (await cache.match(request)).arrayBuffer()));
    }
    return out;
  }, table.id);
  assert.ok(Object.keys(kept).length > 0, 'nothing kept');
  for (const [name, bytes] of Object.entries(kept))
    assert.equal(sha(Buffer.from(bytes)), sha(fs.readFileSync(path.join(pageDir, name))), `the kept ${name} is not the build's`);
}

// Each case: which file is spoilt how, on which requests; and what must come of it.
const once = (n) => n <= 1;
const twice = (n) => n <= 2;
const always = () => true;
const cases = [
  ['a byte changed in a bundle', names.title, flip, twice, 'plays'],
  ['a bundle cut short', names.case1, cut, twice, 'plays'],
  ['an HTML page in place of a bundle', names.case1, html, twice, 'plays'],
  ['a byte changed in the script', names.js, flip, twice, 'plays'],
  ['a byte changed in the wasm', names.wasm, flip, twice, 'plays'],
  ['a byte changed in the page\'s script', names.pageScript, flip, once, 'plays'],
  ['the title\'s bundle never whole', names.title, flip, always, 'names'],
  ['the wasm never whole', names.wasm, cut, always, 'names'],
  ['a later bundle never whole', names.case1, html, always, 'names'],
];
for (const [label, file, how, when, expected] of cases) {
  await check(`${label}: the page ${expected === 'plays' ? 'plays with the right bytes' : `says it could not load ${file.replace(/\.[0-9a-f]+\./, '.HASH.')}`}`, async () => {
    const server = await spoilingServer(pageDir, (name, body, count) => (name === file && when(count) ? how(body) : null));
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      const errors = pageErrors(page, () => true);
      await page.setViewport(full);
      const {result, shown} = await outcome(page, server.url);
      if (expected === 'plays') {
        assert.equal(result, 'ready', `the page did not play: ${shown}`);
        assert.ok(server.counts.get(file) >= 2, `${file} asked for ${server.counts.get(file)} times`);
        await keptCopiesAreTrue(page);
        assert.deepEqual(errors, []);
      } else {
        assert.match(shown, new RegExp(file.replace(/\./g, '\\.')), `the message names ${file}`);
        assert.ok(server.counts.get(file) <= 8, `${file} asked for ${server.counts.get(file)} times`);
      }
    } finally {
      await context.close();
      server.close();
    }
  }, {timeout: 90000});
}

await check('a bad copy already kept is dropped and never used: the next visit takes a whole one', async () => {
  const server = await spoilingServer(pageDir, () => null);
  const context = await browser.createBrowserContext();
  try {
    const first = await context.newPage();
    await first.setViewport(full);
    assert.equal((await outcome(first, server.url)).result, 'ready');
    await first.evaluate(() => window.casebook.kept);
    // The title's bundle in the build's cache, one byte changed.
    await first.evaluate(async (id, name) => {
      const cache = await caches.open(`casebook-${id}`);
      const bytes = new Uint8Array(await (await cache.match(name)).arrayBuffer());
      bytes[bytes.length >> 1] ^= 0x20;
      await cache.put(name, new Response(bytes, {headers: {'Content-Type': 'application/octet-stream'}}));
    }, table.id, names.title);
    await first.close();
    const second = await context.newPage();
    const lines = [];
    second.on('console', (m) => lines.push(m.text()));
    await second.setViewport(full);
    assert.equal((await outcome(second, server.url)).result, 'ready');
    assert.ok(lines.some((l) => l.includes(`the kept ${names.title} is damaged`)), `no line tells the drop: ${lines}`);
    await keptCopiesAreTrue(second);
    // The game has the title's first file as the build has it.
    const [file, size] = table.bundles[0].files[0];
    const inGame = Buffer.from(await second.evaluate((f) => Array.from(FS.readFile(`/assets/${f}`)), file));
    assert.ok(inGame.equals(fs.readFileSync(path.join(pageDir, names.title)).subarray(0, size)), `the game's ${file}`);
  } finally {
    await context.close();
    server.close();
  }
}, {timeout: 90000});

await check('two builds at one address never mix: the newer build\'s cache holds its own page, and offline it runs', async () => {
  // Build B: the same files but a page of its own (a changed template gives a new build).
  const dirA = path.join(tmp, 'a');
  fs.cpSync(pageDir, dirA, {recursive: true, filter: (s) => !/CMakeFiles|\.cmake$|Makefile/.test(s)});
  const server = await spoilingServer(dirA, () => null);
  const context = await browser.createBrowserContext();
  try {
    const first = await context.newPage();
    await first.setViewport(full);
    assert.equal((await outcome(first, server.url)).result, 'ready');
    await first.evaluate(async () => {
      await navigator.serviceWorker.ready;
      for (let i = 0; i < 100 && !(await caches.match(location.pathname)); ++i) await new Promise((r) => setTimeout(r, 50));
    });
    await first.close();

    const pageA = fs.readFileSync(path.join(dirA, 'casebook.html'), 'utf8');
    const idB = 'b' + table.id.slice(1);
    fs.writeFileSync(path.join(dirA, 'casebook.html'), pageA.replaceAll(table.id, idB).replace('<title>Casebook</title>', '<title>Casebook B</title>'));
    fs.writeFileSync(path.join(dirA, 'casebook-sw.js'), fs.readFileSync(path.join(dirA, 'casebook-sw.js'), 'utf8').replaceAll(table.id, idB));
    for (const suffix of ['.br', '.gz']) fs.rmSync(path.join(dirA, `casebook.html${suffix}`), {force: true});
    fs.rmSync(path.join(dirA, 'casebook-sw.js.br'), {force: true});
    fs.rmSync(path.join(dirA, 'casebook-sw.js.gz'), {force: true});

    const second = await context.newPage();
    await second.setViewport(full);
    assert.equal((await outcome(second, server.url)).result, 'ready');
    assert.equal(await second.title(), 'Casebook B');
    const keptPage = await second.evaluate(async (id) => {
      for (let i = 0; i < 100; ++i) {
        const kept = await (await caches.open(`casebook-${id}`)).match(location.pathname);
        if (kept) return kept.text();
        await new Promise((r) => setTimeout(r, 50));
      }
      return null;
    }, idB);
    assert.ok(keptPage && keptPage.includes('<title>Casebook B</title>'), 'build B\'s cache holds B\'s page');
    await second.waitForFunction(async (id) => (await caches.keys()).join() === `casebook-${id}`, {timeout: 20000, polling: 100}, idB);
    await second.close();

    const offline = await context.newPage();
    await offline.setViewport(full);
    await offline.setOfflineMode(true);
    server.close();
    assert.equal((await outcome(offline, server.url)).result, 'ready');
    assert.equal(await offline.title(), 'Casebook B');
  } finally {
    await context.close();
    server.close();
  }
}, {timeout: 120000});

await browser.close();
if (!anyFailed() && !process.env.KEEP) fs.rmSync(tmp, {recursive: true, force: true});

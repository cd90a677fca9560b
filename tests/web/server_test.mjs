// The page's server against careless and hostile clients: paths with a NUL byte, bad escapes
// and names outside the page, methods other than GET and HEAD, encodings asked for and not,
// revalidation, then 200 concurrent downloads of the largest file while the server's peak
// memory is read. The server runs as its own process; after each group the page must still
// load in headless Chromium.
//
//   node server_test.mjs PAGE_DIR
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

import {chromiumArgs, chromiumPath} from './browser.mjs';
import {check} from './checks.mjs';

const pageDir = process.argv[2];
if (!pageDir) {
  console.error('usage: node server_test.mjs PAGE_DIR');
  process.exit(2);
}
const here = path.dirname(fileURLToPath(import.meta.url));
const servePath = path.join(here, '../../hosts/web/serve.mjs');

// The server's peak resident memory may not pass this, whatever the number of downloads.
const peakBoundMB = 160;
const concurrent = 200;

const child = spawn(process.execPath, [servePath, pageDir, '0'], {stdio: ['ignore', 'pipe', 'inherit']});
const port = await new Promise((resolve, reject) => {
  let out = '';
  child.stdout.on('data', (d) => {
    out += d;
    const m = /127\.0\.0\.1:(\d+)\//.exec(out);
    if (m) resolve(Number(m[1]));
  });
  child.once('exit', (code) => reject(new Error(`the server exited (${code}) before it listened`)));
});
let serverExited = null;
child.once('exit', (code, signal) => (serverExited = `${code ?? signal}`));
const base = `http://127.0.0.1:${port}`;

// Resident memory of the server now and at its peak, in MB.
function memory() {
  const status = fs.readFileSync(`/proc/${child.pid}/status`, 'utf8');
  const kb = (key) => Number(new RegExp(`^${key}:\\s+(\\d+)`, 'm').exec(status)[1]);
  return {now: kb('VmRSS') / 1024, peak: kb('VmHWM') / 1024};
}

// One request as raw bytes; the status code of the answer (0 when the connection just closed).
function raw(requestText) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1', () => socket.write(Buffer.from(requestText, 'latin1')));
    let reply = '';
    socket.setTimeout(10000, () => socket.destroy());
    socket.on('data', (d) => (reply += d.toString('latin1')));
    socket.on('error', reject);
    socket.on('close', () => resolve(Number((/^HTTP\/1\.1 (\d{3})/.exec(reply) || [0, 0])[1])));
  });
}

// A request through node's client: status, headers and the body's bytes.
function request(pathText, {method = 'GET', headers = {}} = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request({host: '127.0.0.1', port, path: pathText, method, headers, agent: false}, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks)}));
      res.on('error', reject);
    });
    req.on('error', reject);
    req.end();
  });
}

const browser = await puppeteer.launch({executablePath: chromiumPath(), headless: 'new', args: chromiumArgs()});
// The page loads to its first frame.
async function pageLoads(after) {
  assert.equal(serverExited, null, `the server exited (${serverExited}) after ${after}`);
  const page = await browser.newPage();
  const refused = [];
  const seen = [];  // what the page said and which requests failed, for a load that stalls
  page.on('response', (r) => r.status() >= 400 && refused.push(`${r.status()} ${r.url()}`));
  page.on('console', (m) => seen.push(`console: ${m.text()}`));
  page.on('requestfailed', (r) => seen.push(`failed: ${r.url()} ${r.failure() && r.failure().errorText}`));
  try {
    await page.setViewport({width: 1024, height: 768});
    await page.goto(`${base}/casebook.html?hold`);
    let stalled;
    const limit = new Promise((_, reject) => {
      stalled = setTimeout(() => reject(new Error(`the title did not come within 60 s after ${after}:\n${seen.join('\n')}`)), 60000);
    });
    await Promise.race([page.evaluate(() => window.casebook.ready), limit]).finally(() => clearTimeout(stalled));
    assert.equal((await page.evaluate(() => window.casebook.dump())).scene, 'HelloWorld', `the title after ${after}`);
    assert.deepEqual(refused, [], `requests the page made were refused after ${after}`);
  } finally {
    await page.close();
  }
}


// The page's files, largest last: every one of the page's own names the folder holds.
const pageFiles = fs
  .readdirSync(pageDir)
  .filter((n) => /\.(html|js|wasm|data|json)$/.test(n) && !n.startsWith('.'))
  .map((n) => ({name: n, size: fs.statSync(path.join(pageDir, n)).size}))
  .sort((a, b) => a.size - b.size);
const largest = pageFiles[pageFiles.length - 1];

await check('hostile paths are answered 400 or 404 and the server lives on', async () => {
  const cases = [
    ['GET /casebook.html%00.js HTTP/1.1', 400],
    ['GET /%00 HTTP/1.1', 400],
    ['GET /casebook.%zzhtml HTTP/1.1', 400],
    ['GET /%E0%A4%A HTTP/1.1', 400],
    ['GET /%C0%AF.js HTTP/1.1', 400],
    ['GET /casebook.html\0.js HTTP/1.1', 400],
    ['GET /../../../../etc/passwd HTTP/1.1', 404],
    ['GET /..%2f..%2f..%2fetc%2fpasswd.js HTTP/1.1', 404],
    ['GET /%2e%2e/CMakeCache.txt HTTP/1.1', 404],
    ['GET /Makefile HTTP/1.1', 404],
    [`GET /${largest.name}.br HTTP/1.1`, 404],
    ['GET /nothing-here.js HTTP/1.1', 404],
    ['GET http://elsewhere/casebook.html%ff HTTP/1.1', 400],
    ['GET /casebook.html HTTP/1.1\r\nHost: x\r\nContent-Length: nope', 400],
  ];
  for (const [line, status] of cases) {
    const got = await raw(`${line}\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n`);
    assert.equal(got, status, `${JSON.stringify(line)}: answered ${got}`);
    assert.equal(serverExited, null, `the server exited after ${JSON.stringify(line)}`);
  }
  await pageLoads('the hostile paths');
});

await check('the page links its icon, served as a PNG under its hash', async () => {
  const html = (await request('/casebook.html')).body.toString();
  const link = /<link rel="icon" href="(casebook-icon\.[0-9a-f]{12}\.png)">/.exec(html);
  assert.ok(link, 'the page links a hashed icon');
  const icon = await request(`/${link[1]}`);
  assert.equal(icon.status, 200);
  assert.equal(icon.headers['content-type'], 'image/png');
  assert.match(icon.headers['cache-control'], /immutable/);
  assert.deepEqual(icon.body.subarray(0, 8), Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]));
});

await check('GET and HEAD only; HEAD sends the headers of GET and no body', async () => {
  for (const method of ['POST', 'PUT', 'DELETE', 'PATCH', 'OPTIONS', 'TRACE']) {
    const r = await request('/casebook.html', {method});
    assert.equal(r.status, 405, method);
    assert.equal(r.headers.allow, 'GET, HEAD', method);
  }
  assert.equal(await raw('BREW /casebook.html HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n'), 400);
  const get = await request(`/${largest.name}`);
  const head = await request(`/${largest.name}`, {method: 'HEAD'});
  assert.equal(head.status, 200);
  assert.equal(head.body.length, 0);
  for (const h of ['content-type', 'content-length', 'etag', 'cache-control'])
    assert.equal(head.headers[h], get.headers[h], h);
  await pageLoads('the odd methods');
});

await check('a compressed body only to a client that asked for it, with the right headers', async () => {
  const compressed = pageFiles.filter((f) => fs.existsSync(path.join(pageDir, f.name + '.br')));
  assert.ok(compressed.some((f) => f.name.endsWith('.wasm')), 'the code is precompressed');
  for (const f of pageFiles) {
    const bytes = fs.readFileSync(path.join(pageDir, f.name));
    const ext = path.extname(f.name);
    const type = {'.html': /^text\/html/, '.js': /^text\/javascript/, '.wasm': /^application\/wasm$/,
      '.data': /^application\/octet-stream$/, '.json': /^application\/json$/}[ext];
    // What each request accepts, best first: the server sends the first form the file has.
    const forms = {br: fs.existsSync(path.join(pageDir, f.name + '.br')),
      gzip: fs.existsSync(path.join(pageDir, f.name + '.gz'))};
    const asked = [
      [undefined, []],
      ['identity', []],
      ['gzip;q=0, br;q=0', []],
      ['gzip', ['gzip']],
      ['br', ['br']],
      ['gzip, deflate, br', ['br', 'gzip']],
      ['br;q=0, gzip', ['gzip']],
    ];
    for (const [accept, accepted] of asked) {
      const want = accepted.find((e) => forms[e]) || null;
      const r = await request(`/${f.name}`, {headers: accept === undefined ? {} : {'Accept-Encoding': accept}});
      const label = `${f.name} with Accept-Encoding ${accept}`;
      assert.equal(r.status, 200, label);
      assert.match(r.headers['content-type'], type, label);
      assert.equal(Number(r.headers['content-length']), r.body.length, label);
      assert.ok(r.headers.etag, label);
      assert.match(r.headers.vary || '', /Accept-Encoding/i, label);
      const encoding = r.headers['content-encoding'] || null;
      assert.equal(encoding, want, `${label}: sent ${encoding}`);
      const body = encoding === 'br' ? zlib.brotliDecompressSync(r.body)
        : encoding === 'gzip' ? zlib.gunzipSync(r.body) : r.body;
      assert.ok(body.equals(bytes), `${label}: the body is not the file`);
    }
    const first = await request(`/${f.name}`, {headers: {'Accept-Encoding': 'br'}});
    const again = await request(`/${f.name}`, {headers: {'Accept-Encoding': 'br', 'If-None-Match': first.headers.etag}});
    assert.equal(again.status, 304, `${f.name} revalidated`);
    assert.equal(again.body.length, 0);
    const other = await request(`/${f.name}`, {headers: {'If-None-Match': first.headers.etag}});
    if (first.headers['content-encoding']) assert.equal(other.status, 200, `${f.name}: the plain body has its own ETag`);
  }
});

await check(`${concurrent} concurrent downloads of the largest file keep the server's memory flat`, async () => {
  const before = memory();
  const expected = largest.size;
  const sampler = setInterval(() => {
    try {
      memory();
    } catch {
      // the server is gone: the downloads fail below
    }
  }, 20);
  const downloads = Array.from({length: concurrent}, () =>
    new Promise((resolve, reject) => {
      http.get({host: '127.0.0.1', port, path: `/${largest.name}`, agent: false}, (res) => {
        let n = 0;
        res.on('data', (c) => (n += c.length));
        res.on('end', () => resolve(n));
        res.on('error', reject);
      }).on('error', reject);
    }));
  const sizes = await Promise.all(downloads);
  clearInterval(sampler);
  const after = memory();
  assert.ok(sizes.every((n) => n === expected), `every download whole (${expected} bytes)`);
  console.log(`  ${largest.name} (${(expected / 1e6).toFixed(2)} MB) x ${concurrent}: server resident ` +
              `${before.now.toFixed(0)} MB before, peak ${after.peak.toFixed(0)} MB (bound ${peakBoundMB} MB)`);
  assert.ok(after.peak < peakBoundMB, `peak ${after.peak.toFixed(0)} MB`);
  await pageLoads('the concurrent downloads');
});

await browser.close();
child.kill();

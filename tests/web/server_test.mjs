// The page's server against careless and hostile clients: paths with a NUL byte, bad escapes
// and names outside the page, methods other than GET and HEAD, encodings asked for and not,
// revalidation, then 200 concurrent downloads of the largest file while the server's peak
// memory is read, pipelined requests read and never read, and, on a server with small limits,
// idle, slow and unread connections and more connections than it holds. The server runs as
// its own process; after each group the page must still load in headless Chromium.
//
//   node server_test.mjs PAGE_DIR
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

import {chromiumArgs, chromiumPath} from './browser.mjs';
import {check} from './checks.mjs';
import {servePath, startServer} from './server_process.mjs';

const pageDir = process.argv[2];
if (!pageDir) {
  console.error('usage: node server_test.mjs PAGE_DIR');
  process.exit(2);
}

// The server's peak resident memory may not pass this, whatever the number of downloads.
const peakBoundMB = 160;
const concurrent = 200;

const {child, port, exited: serverExited} = await startServer(pageDir);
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
// The page loads to its first frame. The browser keeps its connections for later pages: the
// server closes them once idle, and `settled()` waits until it has.
let lastPageLoad = 0;
// The server closes a connection that sent no request 10 s after it opened, one idle between
// requests 5 s after its last answer.
const idleCloseMs = 10000;
const settled = () => sleep(Math.max(0, lastPageLoad + idleCloseMs + 500 - Date.now()));
async function pageLoads(after) {
  assert.equal(serverExited(), null, `the server exited (${serverExited()}) after ${after}`);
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
    lastPageLoad = Date.now();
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
    assert.equal(serverExited(), null, `the server exited after ${JSON.stringify(line)}`);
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
    // The third column: whether the plain body is acceptable when no listed form is there.
    const asked = [
      [undefined, [], true],
      ['', [], true],
      ['identity', [], true],
      ['gzip;q=0, br;q=0', [], true],
      ['gzip', ['gzip'], true],
      ['GZip', ['gzip'], true],
      ['x-gzip', ['gzip'], true],
      ['br', ['br'], true],
      ['gzip, deflate, br', ['br', 'gzip'], true],
      ['br;q=0, gzip', ['gzip'], true],
      ['br;q=0, *', ['gzip'], true],
      ['br;q=0.000, *;q=0.5', ['gzip'], true],
      ['*', ['br', 'gzip'], true],
      ['*;q=0', [], false],
      ['*;q=0, identity', [], true],
      ['identity;q=0', [], false],
      ['identity;q=0, gzip', ['gzip'], false],
      ['gzip, br;q=0.5', ['gzip', 'br'], true],
      ['br;q=0.1, gzip;q=0.2, identity;q=0.3', [], true],
      ['gzip ; q=0.9 , br ; q = 0.8', ['gzip', 'br'], true],
      ['br;q=1.5, br;q=x, gzip;q=-1', [], true],
    ];
    for (const [accept, accepted, plain] of asked) {
      const want = accepted.find((e) => forms[e]) || null;
      const r = await request(`/${f.name}`, {headers: accept === undefined ? {} : {'Accept-Encoding': accept}});
      const label = `${f.name} with Accept-Encoding ${accept}`;
      if (!want && !plain) {
        assert.equal(r.status, 406, `${label}: nothing it takes`);
        continue;
      }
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

// The server's open descriptors.
const descriptors = (pid = child.pid) => fs.readdirSync(`/proc/${pid}/fd`).length;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Pipelined requests on one connection: the answers as they arrive, each {status, headers,
// body}, until the server closes it or `ms` pass.
function pipelined(requests, {toPort = port, ms = 10000} = {}) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(toPort, '127.0.0.1', () => socket.write(requests.join('')));
    let bytes = Buffer.alloc(0);
    socket.setTimeout(ms, () => socket.destroy());
    socket.on('data', (d) => (bytes = Buffer.concat([bytes, d])));
    socket.on('error', reject);
    socket.on('close', () => {
      const answers = [];
      while (bytes.length) {
        const end = bytes.indexOf('\r\n\r\n');
        if (end < 0) break;
        const [statusLine, ...lines] = bytes.subarray(0, end).toString('latin1').split('\r\n');
        const headers = Object.fromEntries(lines.map((l) => [l.slice(0, l.indexOf(':')).toLowerCase(), l.slice(l.indexOf(':') + 1).trim()]));
        const length = Number(headers['content-length'] || 0);
        answers.push({status: Number(statusLine.split(' ')[1]), headers, body: bytes.subarray(end + 4, end + 4 + length)});
        bytes = bytes.subarray(end + 4 + length);
      }
      resolve(answers);
    });
  });
}
const get = (name, more = '') => `GET /${name} HTTP/1.1\r\nHost: 127.0.0.1\r\n${more}\r\n`;

await check('pipelined requests are answered one at a time, in order, and a long queue is refused', async () => {
  const names = pageFiles.slice(-3).map((f) => f.name);
  const answers = await pipelined([...names.map((n) => get(n)), get('casebook.html', 'Connection: close\r\n')]);
  assert.deepEqual(answers.map((a) => a.status), [...names.map(() => 200), 200]);
  names.forEach((n, i) => assert.ok(answers[i].body.equals(fs.readFileSync(path.join(pageDir, n))), `${n} answered in its place`));

  // Many more than the queue holds: the first ones answered, then one 503 that closes.
  const many = await pipelined(Array.from({length: 200}, () => get(pageFiles[0].name)));
  const refused = many.findIndex((a) => a.status !== 200);
  assert.ok(refused >= 2 && refused < 100, `answered ${refused} of 200 before refusing`);
  assert.equal(many.length, refused + 1, 'nothing after the refusal');
  assert.equal(many[refused].status, 503);
  assert.equal(many[refused].headers.connection, 'close');
});

await check('a connection that pipelines thousands of requests and never reads holds a descriptor or two', async () => {
  await settled();
  const before = descriptors();
  const base = memory().now;
  const sockets = await Promise.all([0, 1, 2].map(() => new Promise((resolve) => {
    const s = net.connect(port, '127.0.0.1', () => {
      s.pause();
      s.write(Array.from({length: 3000}, () => get(largest.name)).join(''), () => resolve(s));
    });
    s.on('error', () => resolve(s));
  })));
  await sleep(1000);
  const held = descriptors();
  const resident = memory().now;
  for (const s of sockets) s.destroy();
  await sleep(500);
  const after = descriptors();
  assert.ok(held <= before + 3 * 2, `${held} descriptors held (${before} before)`);
  assert.ok(resident - base < 60, `resident ${base.toFixed(0)} MB before, ${resident.toFixed(0)} MB held`);
  // An earlier check's keep-alive connection may time out meanwhile: fewer is fine, more is a leak.
  assert.ok(after <= before, `${after} descriptors once the connections closed (${before} before)`);
  await pageLoads('the unread pipelines');
});

// A server with small limits, over a folder holding the page and a large sparse file.
const limited = {idleMs: 600, keepAliveMs: 300, headersMs: 1000, maxConnections: 6, maxQueued: 2};
await check(`idle, slow and unread connections are closed; past ${limited.maxConnections} the oldest idle one goes, or the new one is refused`, async () => {
  const dir = fs.mkdtempSync(path.join(fs.realpathSync(os.tmpdir()), 'casebook-serve-'));
  fs.copyFileSync(path.join(pageDir, 'casebook.html'), path.join(dir, 'casebook.html'));
  const big = 'casebook-big.0123456789ab.data';
  fs.truncateSync((fs.closeSync(fs.openSync(path.join(dir, big), 'w')), path.join(dir, big)), 256 << 20);
  const server = spawn(process.execPath, ['--input-type=module', '-e',
    `import {serve} from ${JSON.stringify(servePath)};
     const s = await serve(${JSON.stringify(dir)}, 0, ${JSON.stringify(limited)});
     console.log('listening ' + s.address().port);`], {stdio: ['ignore', 'pipe', 'inherit']});
  try {
    const limitedPort = await new Promise((resolve, reject) => {
      server.stdout.on('data', (d) => /listening (\d+)/.test(d) && resolve(Number(/listening (\d+)/.exec(d)[1])));
      server.once('exit', (code) => reject(new Error(`the limited server exited (${code})`)));
    });
    const rest = descriptors(server.pid);
    // How long until the server closes a connection that does `what` once connected, and the
    // bytes it got.
    const closedAfter = (what) => new Promise((resolve) => {
      const start = Date.now();
      let bytes = 0;
      const s = net.connect(limitedPort, '127.0.0.1', () => what(s));
      s.on('data', (d) => (bytes += d.length));
      s.on('error', () => {});
      s.on('close', () => resolve({ms: Date.now() - start, bytes}));
      setTimeout(() => s.destroy(), 8000);
    });
    const connections = [
      ['sends nothing', () => {}],
      ['sends half a request', (s) => s.write('GET /casebook.html HTTP/1.1\r\nHost: x\r\n')],
      ['trickles its headers', (s) => {
        s.write('GET /casebook.html HTTP/1.1\r\n');
        const t = setInterval(() => (s.destroyed ? clearInterval(t) : s.write('X-Slow: 1\r\n')), 200);
      }],
      ['stops reading its answer', (s) => {
        // A paused socket sees no close: it reads again once the server should have closed it.
        s.pause();
        s.write(get(big));
        setTimeout(() => s.resume(), 2500);
      }],
      ['keeps its connection after an answer', (s) => s.write(get('casebook.html'))],
    ];
    for (const [label, what] of connections) {
      const {ms, bytes} = await closedAfter(what);
      assert.ok(ms < 4000 && bytes < 256 << 20, `a connection that ${label} was open ${ms} ms and got ${bytes} bytes`);
    }

    // Idle connections up to the cap: a new one still gets its answer, the oldest idle one
    // making room.
    const open = (s) => new Promise((resolve) => s.once('connect', () => resolve(s)));
    const idle = [];
    for (let i = 0; i < limited.maxConnections; ++i) {
      const s = net.connect(limitedPort, '127.0.0.1');
      s.on('error', () => {});
      idle.push(await open(s));
    }
    const oldestClosed = new Promise((resolve) => idle[0].once('close', resolve));
    const served = await pipelined([get('casebook.html', 'Connection: close\r\n')], {toPort: limitedPort});
    assert.deepEqual(served.map((a) => a.status), [200], 'served past the cap of idle connections');
    await oldestClosed;
    for (const s of idle) s.destroy();
    await sleep(200);

    // Busy connections up to the cap: a new one gets a clear refusal, then, once the unread
    // ones are closed, its answer.
    const busy = [];
    for (let i = 0; i < limited.maxConnections; ++i) {
      const s = net.connect(limitedPort, '127.0.0.1');
      s.on('error', () => {});
      await open(s);
      s.pause();
      s.write(get(big));
      busy.push(s);
    }
    await sleep(100);
    const refusal = await new Promise((resolve) => {
      const s = net.connect(limitedPort, '127.0.0.1', () => s.write(get('casebook.html')));
      let text = '';
      s.on('data', (d) => (text += d));
      s.on('error', () => {});
      s.on('close', () => resolve(text));
    });
    assert.match(refusal, /^HTTP\/1\.1 503 Service Unavailable\r\n/, 'refused past the cap of busy connections');
    assert.match(refusal, /\r\nRetry-After: \d+\r\n/);
    // The server closes them (their clients, paused, still hold them), then serves again.
    for (let t = 0; t < 40 && descriptors(server.pid) > rest; ++t) await sleep(100);
    assert.equal(descriptors(server.pid), rest, 'descriptors once the unread connections are closed');
    const later = await pipelined([get('casebook.html', 'Connection: close\r\n')], {toPort: limitedPort});
    assert.deepEqual(later.map((a) => a.status), [200], 'served once the unread connections are closed');
    for (const s of busy) s.destroy();
  } finally {
    server.kill();
    fs.rmSync(dir, {recursive: true, force: true});
  }
});

await browser.close();
child.kill();

// The page's server under clients that hold it: connections that pipeline thousands of
// requests for the largest file and never read, then many connections that send nothing. For
// each load: the server's peak resident memory and open descriptors, and whether the page and
// the largest file are served whole right after, and how fast.
//
//   node bench/web/server_bench.mjs build-web/hosts/web [PIPELINED] [CONNECTIONS] [IDLE]
//
// Defaults: 10000 pipelined requests on each of 3 connections, and 20000 idle connections
// (opened from several client processes, each under its own descriptor limit).
import {fork} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {startServer} from '../../tests/web/server_process.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A client process: opens `count` connections to `port` that send nothing, reports how many
// opened, and holds them until told to close.
if (process.argv[2] === '--idle-client') {
  const [port, count] = process.argv.slice(3).map(Number);
  const sockets = [];
  let open = 0;
  let closed = 0;
  for (let i = 0; i < count; ++i) {
    const s = net.connect(port, '127.0.0.1');
    s.on('connect', () => ++open);
    s.on('error', () => {});
    s.on('close', () => ++closed);
    sockets.push(s);
    if (i % 500 === 499) await sleep(20);
  }
  await sleep(1000);
  process.send({open, closed});
  process.on('message', () => {
    for (const s of sockets) s.destroy();
    process.exit(0);
  });
} else {
  await main();
}

async function main() {
  const pageDir = process.argv[2];
  const pipelined = Number(process.argv[3] || 10000);
  const connections = Number(process.argv[4] || 3);
  const idle = Number(process.argv[5] || 20000);
  if (!pageDir || !fs.existsSync(path.join(pageDir, 'casebook.html'))) {
    console.error('usage: node server_bench.mjs PAGE_DIR [PIPELINED] [CONNECTIONS] [IDLE]');
    process.exit(2);
  }
  const largest = fs
    .readdirSync(pageDir)
    .filter((n) => /\.(html|js|wasm|data)$/.test(n))
    .map((n) => ({name: n, size: fs.statSync(path.join(pageDir, n)).size}))
    .sort((a, b) => b.size - a.size)[0];

  const {child, port, exited} = await startServer(pageDir);

  const status = () => {
    try {
      const text = fs.readFileSync(`/proc/${child.pid}/status`, 'utf8');
      const kb = (key) => Number(new RegExp(`^${key}:\\s+(\\d+)`, 'm').exec(text)[1]);
      return {rss: kb('VmRSS') / 1024, peak: kb('VmHWM') / 1024, fds: fs.readdirSync(`/proc/${child.pid}/fd`).length};
    } catch {
      return {rss: NaN, peak: NaN, fds: NaN};
    }
  };
  let maxFds = 0;
  const sampler = setInterval(() => (maxFds = Math.max(maxFds, status().fds || 0)), 50);

  // One GET on a fresh connection: status, bytes and milliseconds (status 0: no answer in 10 s).
  const get = (name) => new Promise((resolve) => {
    const start = performance.now();
    const req = http.get({host: '127.0.0.1', port, path: `/${name}`, agent: false, timeout: 10000}, (res) => {
      let n = 0;
      res.on('data', (c) => (n += c.length));
      res.on('end', () => resolve({status: res.statusCode, bytes: n, ms: performance.now() - start}));
      res.on('error', () => resolve({status: res.statusCode, bytes: n, ms: performance.now() - start}));
    });
    req.on('timeout', () => req.destroy());
    req.on('error', (e) => resolve({status: 0, bytes: 0, ms: performance.now() - start, error: e.code}));
  });
  const served = async (label) => {
    const page = await get('casebook.html');
    const file = await get(largest.name);
    const whole = page.status === 200 && file.status === 200 && file.bytes === largest.size;
    console.log(`  ${label}: the page ${page.status} in ${page.ms.toFixed(0)} ms, ${largest.name} ` +
                `${file.status} (${file.bytes} of ${largest.size} bytes) in ${file.ms.toFixed(0)} ms: ` +
                `${whole ? 'served' : 'NOT served'}`);
  };
  const report = (label) => {
    const s = status();
    console.log(`  ${label}: resident ${s.rss.toFixed(0)} MB (peak ${s.peak.toFixed(0)} MB), ` +
                `${s.fds} descriptors open (most ${maxFds})${exited() ? `, server exited ${exited()}` : ''}`);
  };

  console.log(`server bench: ${largest.name} (${largest.size} bytes) is the largest file`);
  report('at rest');

  console.log(`${pipelined} pipelined requests on each of ${connections} connections, never read:`);
  const request = Buffer.from(`GET /${largest.name} HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n`);
  const holders = await Promise.all(Array.from({length: connections}, () => new Promise((resolve) => {
    const s = net.connect(port, '127.0.0.1', () => {
      s.pause();
      s.write(Buffer.concat(Array.from({length: pipelined}, () => request)), () => resolve(s));
    });
    s.on('error', () => resolve(s));
    setTimeout(() => resolve(s), 10000);
  })));
  await sleep(3000);
  report('held');
  await served('while held');
  for (const s of holders) s.destroy();
  await sleep(1000);
  report('after they close');
  await served('after');

  console.log(`${idle} connections that send nothing:`);
  const perClient = 5000;
  const clients = [];
  for (let left = idle; left > 0; left -= perClient) {
    const c = fork(fileURLToPath(import.meta.url), ['--idle-client', String(port), String(Math.min(perClient, left))]);
    clients.push(new Promise((resolve) => c.once('message', (m) => resolve({c, ...m}))));
  }
  const opened = await Promise.all(clients);
  console.log(`  ${opened.reduce((n, x) => n + x.open, 0)} connected, ` +
              `${opened.reduce((n, x) => n + x.closed, 0)} closed by the server so far`);
  report('held');
  await served('while held');
  for (const {c} of opened) c.send('close');
  await sleep(1000);
  report('after they close');
  await served('after');

  clearInterval(sampler);
  child.kill();
  process.exit(0);
}

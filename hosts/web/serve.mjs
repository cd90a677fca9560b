// Serves the page's folder on 127.0.0.1 (only its own files, by bare name) and prints the
// page's address.   node serve.mjs DIR [PORT]   (PORT 0 or none: a free one)
//
// GET and HEAD only. A file with a precompressed sibling (NAME.br, NAME.gz) is sent that way
// to a client whose Accept-Encoding takes it, never to one that does not. Files are streamed.
// Names with a content hash (casebook.0123abcd.wasm) are kept for a year; the rest are
// revalidated every time by their ETag.
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {pipeline} from 'node:stream';
import {fileURLToPath} from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
};

// Build files carry eight or more hex digits of their content's hash before the extension.
const hashed = /\.[0-9a-f]{8,}\.[a-z]+$/;

// The encodings a request's Accept-Encoding takes, by name (q=0 refuses one).
export function acceptedEncodings(header) {
  const taken = new Set();
  let star = false;
  for (const part of String(header || '').split(',')) {
    const [token, ...params] = part.trim().toLowerCase().split(';');
    if (!token) continue;
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (q && !(Number(q.slice(2)) > 0)) continue;
    if (token === '*') star = true;
    else taken.add(token);
  }
  if (star) for (const e of ['br', 'gzip']) taken.add(e);
  return taken;
}

// The regular file at `file`, or null.
async function regularFile(file) {
  try {
    const stat = await fs.promises.lstat(file);
    return stat.isFile() ? stat : null;
  } catch {
    return null;
  }
}

// A strong validator from the file's identity and size (and the encoding sent).
function etagOf(stat, encoding) {
  const h = crypto.createHash('sha1');
  h.update(`${stat.ino}:${stat.size}:${stat.mtimeMs}:${encoding}`);
  return `"${h.digest('hex').slice(0, 20)}"`;
}

function answer(res, status, headers = {}) {
  res.writeHead(status, {'Content-Length': 0, ...headers});
  res.end();
}

// The page's file a request's path names: its bare name, or null when it names none.
function pageFileName(url) {
  let pathname;
  try {
    pathname = decodeURIComponent(new URL(url, 'http://page').pathname);
  } catch {
    return {error: 400};
  }
  if (pathname.includes('\0')) return {error: 400};
  const name = pathname.slice(pathname.lastIndexOf('/') + 1) || 'casebook.html';
  if (!types[path.extname(name)] || name.startsWith('.')) return {error: 404};
  return {name};
}

async function handle(root, req, res) {
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    answer(res, 405, {Allow: 'GET, HEAD'});
    return;
  }
  const {name, error} = pageFileName(req.url);
  if (error) {
    answer(res, error);
    return;
  }
  const file = path.join(root, name);
  const stat = await regularFile(file);
  if (!stat) {
    answer(res, 404);
    return;
  }
  // The smallest precompressed form the client takes.
  const accepted = acceptedEncodings(req.headers['accept-encoding']);
  let send = {file, stat, encoding: null};
  for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
    if (!accepted.has(encoding)) continue;
    const s = await regularFile(file + suffix);
    if (s && s.size < send.stat.size) send = {file: file + suffix, stat: s, encoding};
  }
  const etag = etagOf(send.stat, send.encoding);
  const headers = {
    'Content-Type': types[path.extname(name)],
    'Cache-Control': hashed.test(name) ? 'public, max-age=31536000, immutable' : 'no-cache',
    ETag: etag,
    Vary: 'Accept-Encoding',
    'X-Content-Type-Options': 'nosniff',
  };
  if (send.encoding) headers['Content-Encoding'] = send.encoding;
  const tags = String(req.headers['if-none-match'] || '').split(',').map((t) => t.trim());
  if (tags.includes(etag) || tags.includes('*')) {
    res.writeHead(304, headers);
    res.end();
    return;
  }
  headers['Content-Length'] = send.stat.size;
  if (req.method === 'HEAD') {
    res.writeHead(200, headers);
    res.end();
    return;
  }
  const stream = fs.createReadStream(send.file);
  stream.once('open', () => {
    res.writeHead(200, headers);
    pipeline(stream, res, () => {});  // a client gone mid-file only ends the stream
  });
  stream.once('error', () => {
    if (!res.headersSent) answer(res, 404);
    else res.destroy();
  });
}

// Starts serving `root`; resolves to the server once it listens.
export function serve(root, port = 0) {
  const server = http.createServer((req, res) => {
    handle(root, req, res).catch(() => {
      if (!res.headersSent) answer(res, 500);
      else res.destroy();
    });
  });
  // A request node cannot even parse gets a 400, not a dropped connection.
  server.on('clientError', (error, socket) => {
    if (socket.writable && !socket.writableEnded) socket.end('HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n');
    else socket.destroy();
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [root, port] = process.argv.slice(2);
  if (!root || !fs.existsSync(path.join(root, 'casebook.html'))) {
    console.error('usage: node serve.mjs DIR [PORT]  (DIR holds casebook.html)');
    process.exit(2);
  }
  const server = await serve(root, Number(port || 0));
  console.log(`Casebook is at http://127.0.0.1:${server.address().port}/casebook.html (Ctrl-C stops it)`);
}

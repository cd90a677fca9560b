// Serves the page's folder on 127.0.0.1 (only its own files, by bare name) and prints the
// page's address.   node serve.mjs DIR [PORT]   (PORT 0 or none: a free one)
//
// GET and HEAD only. A file with a precompressed sibling (NAME.br, NAME.gz) is sent that way
// to a client whose Accept-Encoding takes it, never to one that does not. Files are streamed.
// Names with a content hash (casebook.0123abcd.wasm) are kept for a year; the rest are
// revalidated every time by their ETag. A connection gets one answer at a time, its pipelined
// requests waiting in a short queue; idle, slow and unread connections are closed, and the
// number of connections is capped.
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

// The weight, 0 to 1, a request's Accept-Encoding gives each coding: explicit entries by
// name, `*` for every coding not named, and identity, when neither names it, acceptable below
// every named coding. An entry with a malformed weight is ignored.
export function encodingWeights(header) {
  const named = new Map();
  let star = null;
  for (const part of String(header ?? '').split(',')) {
    const [token, ...params] = part.trim().toLowerCase().split(';').map((x) => x.trim());
    if (!token) continue;
    let q = 1;
    const weight = params.find((p) => /^q\s*=/.test(p));
    if (weight !== undefined) {
      const value = weight.replace(/^q\s*=\s*/, '');
      if (!/^(0(\.\d{0,3})?|1(\.0{0,3})?)$/.test(value)) continue;
      q = Number(value);
    }
    const name = token === 'x-gzip' ? 'gzip' : token;
    if (name === '*') star = star === null ? q : Math.max(star, q);
    else named.set(name, named.has(name) ? Math.max(named.get(name), q) : q);
  }
  return (coding) => {
    if (named.has(coding)) return named.get(coding);
    if (star !== null) return star;
    return coding === 'identity' ? 1e-9 : 0;
  };
}

// The encodings, of `available` (name: size, identity among them), a request's
// Accept-Encoding takes; the one to send: the highest weight, then the smallest; null when
// none is acceptable. No header at all takes only identity: a compressed body goes only to a
// client that asked for it.
export function chooseEncoding(header, available) {
  const weight = header === undefined ? (c) => (c === 'identity' ? 1 : 0) : encodingWeights(header);
  let best = null;
  for (const [coding, size] of Object.entries(available)) {
    const q = weight(coding);
    if (!(q > 0)) continue;
    if (!best || q > best.q || (q === best.q && size < best.size)) best = {coding, q, size};
  }
  return best ? best.coding : null;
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

// Answers `req`; the file stream it opens is handed to `track`.
async function handle(root, req, res, track) {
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
  // The form the client takes best (the smallest among equals).
  const forms = {identity: {file, stat}};
  for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
    const s = await regularFile(file + suffix);
    if (s) forms[encoding] = {file: file + suffix, stat: s};
  }
  const sizes = Object.fromEntries(Object.entries(forms).map(([e, f]) => [e, f.stat.size]));
  const chosen = chooseEncoding(req.headers['accept-encoding'], sizes);
  if (!chosen) {
    answer(res, 406, {Vary: 'Accept-Encoding'});
    return;
  }
  const send = {...forms[chosen], encoding: chosen === 'identity' ? null : chosen};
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
  track(stream);
  stream.once('open', () => {
    res.writeHead(200, headers);
    pipeline(stream, res, () => {});  // a client gone mid-file only ends the stream
  });
  stream.once('error', () => {
    if (!res.headersSent) answer(res, 404);
    else res.destroy();
  });
}

// What the server holds for its clients.
const defaults = {
  maxConnections: 1000,  // beyond it the oldest idle connection is dropped, or the new one refused
  maxQueued: 16,  // pipelined requests waiting behind the one answered; more are refused
  idleMs: 15000,  // a connection that neither sends nor takes a byte for this long is closed
  keepAliveMs: 5000,  // between requests
  headersMs: 10000,  // a request's headers must be in within this
};

// The refusal of a connection over the cap.
const busyReply = 'HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nRetry-After: 1\r\nConnection: close\r\n\r\n';

// Starts serving `root`; resolves to the server once it listens. `options` overrides the
// limits above. Each connection's requests are answered one at a time, in order; a file is
// opened only when its answer starts, and closed when it ends or the connection closes.
export function serve(root, port = 0, options = {}) {
  const limits = {...defaults, ...options};
  const server = http.createServer({connectionsCheckingInterval: Math.min(1000, limits.headersMs / 4)});
  server.timeout = limits.idleMs;
  server.keepAliveTimeout = limits.keepAliveMs;
  server.headersTimeout = limits.headersMs;
  server.requestTimeout = limits.headersMs * 2;
  const connections = new Map();  // socket: its state, oldest first

  server.on('connection', (socket) => {
    if (connections.size >= limits.maxConnections) {
      let idle = null;
      for (const [s, c] of connections) {
        if (!c.current && c.queue.length === 0) {
          idle = s;
          break;
        }
      }
      if (!idle) {
        socket.end(busyReply);
        socket.setTimeout(1000, () => socket.destroy());
        return;
      }
      connections.delete(idle);
      idle.destroy();
    }
    const state = {socket, queue: [], current: null, stream: null, refusing: false, ignored: 0, waiting: null};
    connections.set(socket, state);
    awaitRequest(state);
    socket.once('close', () => {
      connections.delete(socket);
      clearTimeout(state.waiting);
      state.queue.length = 0;
      state.refusing = true;
      if (state.stream) state.stream.destroy();
    });
  });

  // An idle connection's next request must be in within the headers' time.
  const awaitRequest = (state) => {
    clearTimeout(state.waiting);
    state.waiting = setTimeout(() => {
      if (state.current || state.socket.destroyed) return;
      state.refusing = true;
      state.socket.end('HTTP/1.1 408 Request Timeout\r\nContent-Length: 0\r\nConnection: close\r\n\r\n');
      state.socket.setTimeout(1000, () => state.socket.destroy());
    }, limits.headersMs);
  };

  // Answers the connection's next request, once the one before it is done.
  const next = (state) => {
    const item = state.queue.shift();
    state.current = item || null;
    state.stream = null;
    if (!item) {
      if (!state.refusing) awaitRequest(state);
      return;
    }
    const {req, res} = item;
    let done = false;
    const finished = () => {
      if (done) return;
      done = true;
      if (state.stream) state.stream.destroy();
      next(state);
    };
    res.once('finish', finished);
    res.once('close', finished);
    if (item.refuse) {
      answer(res, 503, {'Retry-After': '1', Connection: 'close'});
      return;
    }
    handle(root, req, res, (stream) => (state.stream = stream)).catch(() => {
      if (!res.headersSent) answer(res, 500);
      else res.destroy();
    });
  };

  server.on('request', (req, res) => {
    const state = connections.get(req.socket);
    if (!state || state.refusing) {
      // Refused or closing: nothing more is answered on it, and a client that keeps sending
      // after its refusal is cut off.
      if (state && ++state.ignored > limits.maxQueued * 64) req.socket.destroy();
      return;
    }
    if (state.queue.length >= limits.maxQueued) {
      // The queue is full: this one is refused in its turn, and nothing more is read.
      state.refusing = true;
      req.socket.pause();
    }
    clearTimeout(state.waiting);
    state.queue.push({req, res, refuse: state.refusing});
    if (!state.current) next(state);
  });

  // A request node cannot even parse gets a 400 (one too slow a 408), not a dropped connection.
  server.on('clientError', (error, socket) => {
    const status = error.code === 'ERR_HTTP_REQUEST_TIMEOUT' ? '408 Request Timeout' : '400 Bad Request';
    if (socket.writable && !socket.writableEnded) socket.end(`HTTP/1.1 ${status}\r\nContent-Length: 0\r\nConnection: close\r\n\r\n`);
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

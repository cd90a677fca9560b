// Serves the page's folder on 127.0.0.1 (only its own files, by bare name) and prints the
// page's address.   node serve.mjs DIR [PORT]   (PORT 0 or none: a free one)
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

// Starts serving `root`; resolves to the server once it listens.
export function serve(root, port = 0) {
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = path.basename(decodeURIComponent(new URL(req.url, 'http://page').pathname)) || 'casebook.html';
    } catch {
      res.writeHead(400);
      res.end();
      return;
    }
    const type = types[path.extname(name)];
    if (!type) {
      res.writeHead(404);
      res.end();
      return;
    }
    fs.readFile(path.join(root, name), (error, data) => {
      if (error) {
        res.writeHead(404);
        res.end();
        return;
      }
      res.writeHead(200, {'Content-Type': type, 'Cache-Control': 'no-cache'});
      res.end(data);
    });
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

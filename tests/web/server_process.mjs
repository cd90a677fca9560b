// The page's server as a process of its own, listening on a free port.
import {spawn} from 'node:child_process';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

export const servePath = path.join(path.dirname(fileURLToPath(import.meta.url)),
                                   '../../hosts/web/serve.mjs');

// Starts serve.mjs on `pageDir` and resolves once it listens: the child, its port, and
// `exited()`, the exit code or signal once it has ended (null while it runs).
export async function startServer(pageDir) {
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
  let status = null;
  child.once('exit', (code, signal) => (status = `${code ?? signal}`));
  return {child, port, exited: () => status};
}

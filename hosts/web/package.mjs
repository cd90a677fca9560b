// Writes the page's folder: the code, one bundle of pack files per load group and the page's
// script, each named by its content's hash; casebook.html, filled in from its template with the
// table of those names; the service worker with the build's id; and a brotli and a gzip form
// of every file they make smaller.
//
//   node package.mjs --code DIR --page casebook.html --worker casebook-sw.js --pack DIR
//                    --plan FILE --out DIR [--icons DIR]
//
// The page's script (casebook-page.js) and its web app manifest (casebook-manifest.json) are
// the ones beside the page; the manifest and the icons it names (`casebook-assets page-icons
// DIR`) ship when --icons is given.
// The plan (casebook-assets plan PACK) gives every pack file's group, one "GROUP<TAB>FILE" a
// line, in load order, a picture's line followed by "<TAB>WIDTH<TAB>HEIGHT<TAB>OPAQUE" from its
// header (the build table carries them, so the game sizes a picture before its bundle comes). Files of the out folder from an earlier build are removed.
//
// Pack files are read under the game's rule: a regular file inside the pack folder once links
// are resolved, opened without waiting, at most the largest size the game reads (the plan has
// already held each file to its kind's); a file refused, or whose name the build cannot carry,
// is left out with a line naming it and why. Every file is copied through in pieces, never
// held whole.
import {execFileSync} from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const key of ['code', 'page', 'worker', 'pack', 'plan', 'out']) {
  if (!args[key]) {
    console.error(`package.mjs: --${key} is missing`);
    process.exit(2);
  }
}

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest();
const hashOf = (bytes) => sha256(bytes).toString('hex').slice(0, 12);

// What the build writes, by name: bytes made here, or a scratch file of the out folder.
const written = new Map();  // name: {bytes} or {file, size, sha}
function emit(name, bytes) {
  written.set(name, {bytes, size: bytes.length});
  return name;
}
const sizeOf = (name) => written.get(name).size;

fs.mkdirSync(args.out, {recursive: true});
const scratchFiles = [];
process.on('exit', () => scratchFiles.forEach((f) => fs.rmSync(f, {force: true})));
const piece = Buffer.alloc(1 << 20);

// A scratch file that files are appended to, piece by piece.
function scratch() {
  const file = path.join(args.out, `.casebook-package-${process.pid}-${scratchFiles.length}.tmp`);
  scratchFiles.push(file);
  return {file, fd: fs.openSync(file, 'w'), size: 0};
}

// Appends `size` bytes of the open file `from` to `to`: false, with `to` as it was, when the
// file ends before them or cannot be read.
function append(to, from, size) {
  let done = 0;
  try {
    while (done < size) {
      const n = fs.readSync(from, piece, 0, Math.min(piece.length, size - done), null);
      if (n === 0) throw new Error('ended early');
      fs.writeSync(to.fd, piece, 0, n);
      done += n;
    }
  } catch (e) {
    if (e.syscall === 'write') throw e;  // the build's own folder: the build fails
    fs.ftruncateSync(to.fd, to.size);
    return false;
  }
  to.size += size;
  return true;
}

// The sha-256 of a file, read piece by piece.
function shaOfFile(file) {
  const h = crypto.createHash('sha256');
  const fd = fs.openSync(file, 'r');
  try {
    for (let n; (n = fs.readSync(fd, piece, 0, piece.length, null)) > 0;) h.update(piece.subarray(0, n));
  } finally {
    fs.closeSync(fd);
  }
  return h.digest('hex');
}

// Names a finished scratch file by its hash: NAME(hash) is what it is written as.
function emitScratch(out, name) {
  fs.closeSync(out.fd);
  const sha = shaOfFile(out.file);
  const as = name(sha.slice(0, 12));
  written.set(as, {file: out.file, size: out.size, sha});
  return as;
}

// A value quoted for a message as the game quotes a pack's: control characters and bytes
// that are not UTF-8 escaped.
function safeText(bytes) {
  let text = '';
  const hex = (b) => `\\x${b.toString(16).padStart(2, '0')}`;
  for (let i = 0; i < bytes.length;) {
    const n = utf8Length(bytes, i);
    if (n === 0) {
      text += hex(bytes[i++]);
      continue;
    }
    const c = bytes.toString('utf8', i, i + n);
    const code = c.codePointAt(0);
    text += code < 0x20 || (code >= 0x7f && code < 0xa0)
      ? ({10: '\\n', 9: '\\t', 13: '\\r'}[code] || (code < 0x80 ? hex(code) : `\\u00${code.toString(16)}`))
      : c;
    i += n;
  }
  return text;
}

// The length of the valid UTF-8 character at `i`, or 0.
function utf8Length(b, i) {
  const c = b[i];
  const cont = (k) => i + k < b.length && (b[i + k] & 0xc0) === 0x80;
  if (c < 0x80) return 1;
  if (c >= 0xc2 && c <= 0xdf) return cont(1) ? 2 : 0;
  if (c >= 0xe0 && c <= 0xef) {
    if (!cont(1) || !cont(2)) return 0;
    if ((c === 0xe0 && b[i + 1] < 0xa0) || (c === 0xed && b[i + 1] > 0x9f)) return 0;
    return 3;
  }
  if (c >= 0xf0 && c <= 0xf4) {
    if (!cont(1) || !cont(2) || !cont(3)) return 0;
    if ((c === 0xf0 && b[i + 1] < 0x90) || (c === 0xf4 && b[i + 1] > 0x8f)) return 0;
    return 4;
  }
  return 0;
}

// Why the build cannot carry a file named by these bytes, or null when it can.
function nameRefusal(bytes) {
  for (let i = 0; i < bytes.length;) {
    const n = utf8Length(bytes, i);
    if (n === 0) return 'a name that is not UTF-8';
    const c = bytes[i];
    if (c < 0x20 || c === 0x7f || (n === 2 && c === 0xc2 && bytes[i + 1] < 0xa0)) return 'a name with a control character';
    if (c === 0x3b) return "a name with a ';', which the page's build cannot carry";
    i += n;
  }
  return null;
}

// The largest file the game reads from a pack (a picture or music).
const packCap = 64 << 20;
const packRoot = fs.realpathSync(args.pack);

// Opens the pack's file `name` under the game's rule: {fd, size}, or {why} as the game says it.
function openPackFile(name) {
  if (!name || name === '.' || name === '..' || name.includes('/') || name.includes('\0')) return {why: 'missing'};
  let resolved;
  try {
    resolved = fs.realpathSync(path.join(args.pack, name));
  } catch (e) {
    return {why: e.code === 'ENOENT' || e.code === 'ENOTDIR' ? 'missing' : 'unreadable'};
  }
  const inside = packRoot === '/' ? '/' : `${packRoot}/`;
  if (!resolved.startsWith(inside) || resolved.length <= inside.length) return {why: 'a link out of the pack folder'};
  let fd;
  try {
    const {O_RDONLY, O_NONBLOCK, O_NOFOLLOW, O_NOCTTY} = fs.constants;
    fd = fs.openSync(resolved, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY);
  } catch (e) {
    return {why: e.code === 'ENOENT' ? 'missing' : e.code === 'ELOOP' ? 'not a regular file' : 'unreadable'};
  }
  const stat = fs.fstatSync(fd);
  const why = !stat.isFile() ? 'not a regular file' : stat.size > packCap ? `a file over ${packCap >> 20} MB` : null;
  if (why) {
    fs.closeSync(fd);
    return {why};
  }
  return {fd, size: stat.size};
}
const leftOut = (name, why) => console.error(`package.mjs: ${name} left out of the page: ${why}`);

// The code and the picture decoder its worker runs, named by their hashes.
const code = {};
for (const [key, base, ext] of [['js', 'casebook', 'js'], ['wasm', 'casebook', 'wasm'],
                                ['decodeJs', 'casebook-decode', 'js'], ['decodeWasm', 'casebook-decode', 'wasm']]) {
  const from = fs.openSync(path.join(args.code, `${base}.${ext}`), 'r');
  const out = scratch();
  if (!append(out, from, fs.fstatSync(from).size)) throw new Error(`${base}.${ext} could not be read`);
  fs.closeSync(from);
  code[key] = emitScratch(out, (hash) => `${base}.${hash}.${ext}`);
}

// The pack's files by group, in the plan's order.
const groups = [];
const planBytes = fs.readFileSync(args.plan);
for (let start = 0, end; start < planBytes.length; start = end + 1) {
  end = planBytes.indexOf(10, start);
  if (end < 0) end = planBytes.length;
  const line = planBytes.subarray(start, end);
  if (!line.toString('latin1').trim()) continue;
  const tab = line.indexOf(9);
  const group = line.subarray(0, Math.max(tab, 0)).toString('latin1');
  const rest = line.subarray(tab + 1);
  // A picture's header closes its line; anything else after a tab is part of a (refused) name.
  const tail = /\t([1-9][0-9]{0,8})\t([1-9][0-9]{0,8})\t([01])$/.exec(rest.toString('latin1'));
  const header = tail ? [Number(tail[1]), Number(tail[2]), Number(tail[3])] : null;
  const fileBytes = tail ? rest.subarray(0, rest.length - tail[0].length) : rest;
  if (tab <= 0 || !/^[a-z0-9-]+$/.test(group) || !fileBytes.length || fileBytes.includes(0x2f)) {
    console.error(`package.mjs: the plan's line "${safeText(line)}" is not GROUP<TAB>FILE[<TAB>W<TAB>H<TAB>OPAQUE]`);
    process.exit(1);
  }
  const refusal = nameRefusal(fileBytes);
  if (refusal) {
    leftOut(safeText(fileBytes), refusal);
    continue;
  }
  let g = groups.find((x) => x.name === group);
  if (!g) groups.push((g = {name: group, files: []}));
  g.files.push({name: fileBytes.toString('utf8'), header});
}
// What the page's wait bar calls a group.
const labelOf = (group) =>
  ({select: 'the cases', cases: 'the case files', 'cases-later': 'the suspects'})[group] ||
  group.replace(/^case-(\d+)$/, 'case $1').replace(/^case-(\d+)-later$/, "case $1's suspects")
      .replace(/^card-(\d+)$/, "case $1's card");
// Appends the pack's file `name` to `out`: its size, or null when it is left out.
function appendPackFile(out, name) {
  const opened = openPackFile(name);
  if (opened.why) {
    if (opened.why !== 'missing' || name !== 'favicon.png') leftOut(safeText(Buffer.from(name)), opened.why);
    return null;
  }
  try {
    if (!append(out, opened.fd, opened.size)) {
      leftOut(safeText(Buffer.from(name)), 'unreadable');
      return null;
    }
  } finally {
    fs.closeSync(opened.fd);
  }
  return opened.size;
}
const bundles = groups.map((g) => {
  const out = scratch();
  const files = [];
  // [name, bytes] a file, [name, bytes, width, height, opaque] a picture.
  for (const f of g.files) {
    const size = appendPackFile(out, f.name);
    if (size !== null) files.push(f.header ? [f.name, size, ...f.header] : [f.name, size]);
  }
  return {
    name: g.name,
    label: labelOf(g.name),
    url: emitScratch(out, (hash) => `casebook-${g.name}.${hash}.data`),
    bytes: out.size,
    files,
  };
});

// The pack's icon, when it has one, linked from the page.
const iconOut = scratch();
const iconName = appendPackFile(iconOut, 'favicon.png') !== null
  ? emitScratch(iconOut, (hash) => `casebook-icon.${hash}.png`) : (fs.closeSync(iconOut.fd), null);

// The page's script.
const source = path.dirname(args.page);
const script = fs.readFileSync(path.join(source, 'casebook-page.js'));
const scriptName = emit(`casebook-page.${hashOf(script)}.js`, script);

// The web app manifest, with its icons, each named by its hash.
let manifestName = null;
let touchIcon = null;
const iconNames = [];
if (args.icons) {
  const manifest = JSON.parse(fs.readFileSync(path.join(source, 'casebook-manifest.json'), 'utf8'));
  for (const icon of manifest.icons) {
    const bytes = fs.readFileSync(path.join(args.icons, icon.src));
    icon.src = emit(`casebook-${path.basename(icon.src, '.png')}.${hashOf(bytes)}.png`, bytes);
    iconNames.push(icon.src);
  }
  touchIcon = manifest.icons.find((i) => i.purpose !== 'maskable').src;
  const bytes = Buffer.from(JSON.stringify(manifest, null, 1));
  manifestName = emit(`casebook-manifest.${hashOf(bytes)}.json`, bytes);
}

const build = {
  id: hashOf(JSON.stringify({code, bundles, scriptName, iconName, manifestName, page: hashOf(fs.readFileSync(args.page))})),
  js: code.js,
  jsBytes: sizeOf(code.js),
  wasm: code.wasm,
  wasmBytes: sizeOf(code.wasm),
  decodeJs: code.decodeJs,
  decodeWasm: code.decodeWasm,
  bundles,
  // The page's own files, kept with the rest for a visit offline.
  pageFiles: [scriptName, ...(iconName ? [iconName] : []), ...iconNames, ...(manifestName ? [manifestName] : [])],
};
// Every file's SHA-256, which the page checks each one against before it uses or keeps it.
build.sha256 = Object.fromEntries([...written].map(([name, what]) => [name, what.sha || sha256(what.bytes).toString('hex')]));

// The page and the worker, with the build's table and id filled in.
const fill = (file, changes) => {
  let text = fs.readFileSync(file, 'utf8');
  for (const [marker, value] of changes) {
    if (!text.includes(marker)) {
      console.error(`package.mjs: ${file} has no ${marker}`);
      process.exit(1);
    }
    text = text.replace(marker, value);
  }
  return Buffer.from(text);
};
// The table as JSON that cannot end its script element.
const table = JSON.stringify(build).replace(/</g, '\\u003c');
emit('casebook.html', fill(args.page, [
  ['{{build}}', table],
  ['{{page-script}}', scriptName],
  ['{{page-script-integrity}}', `sha256-${sha256(script).toString('base64')}`],
  ['{{icon}}', iconName ? `<link rel="icon" href="${iconName}">` : ''],
  ['{{manifest}}', manifestName
    ? `<link rel="manifest" href="${manifestName}" crossorigin="use-credentials">\n<link rel="apple-touch-icon" href="${touchIcon}">` : ''],
]));
emit('casebook-sw.js', fill(args.worker, [['/*casebook-build-id*/""', JSON.stringify(build.id)]]));

// Out with the last build's files, in with this one's, each compressed where that helps.
const ours = /^casebook([.-].*)?\.(html|js|wasm|data|png|json)(\.br|\.gz)?$/;
for (const name of fs.readdirSync(args.out)) {
  if (ours.test(name) && !written.has(name.replace(/\.(br|gz)$/, ''))) fs.rmSync(path.join(args.out, name));
}
const isFile = (file) => fs.lstatSync(file, {throwIfNoEntry: false})?.isFile();
for (const [name, what] of written) {
  const file = path.join(args.out, name);
  const sha = what.sha || crypto.createHash('sha256').update(what.bytes).digest('hex');
  if (isFile(file) && shaOfFile(file) === sha) continue;
  if (what.file) fs.renameSync(what.file, file);
  else fs.writeFileSync(file, what.bytes);
  // Pack bundles are mostly compressed pictures: brotli's top level costs much and wins little.
  const quality = name.endsWith('.data') ? '9' : '11';
  for (const [suffix, tool, options] of [['.br', 'brotli', ['-f', '-q', quality, '-c']], ['.gz', 'gzip', ['-9', '-n', '-c']]]) {
    const packed = `${file}${suffix}.tmp`;
    scratchFiles.push(packed);
    const fd = fs.openSync(packed, 'w');
    try {
      execFileSync(tool, [...options, file], {stdio: ['ignore', fd, 'inherit']});
    } finally {
      fs.closeSync(fd);
    }
    if (fs.statSync(packed).size < what.size * 0.97) fs.renameSync(packed, file + suffix);
    else fs.rmSync(file + suffix, {force: true});
  }
}
const total = (names) => names.reduce((n, x) => n + sizeOf(x), 0);
console.log(`package.mjs: build ${build.id}: code ${total([code.js, code.wasm])} bytes ` +
            `(and its picture decoder ${total([code.decodeJs, code.decodeWasm])}), ` +
            `${bundles.length} bundles of ${total(bundles.map((b) => b.url))} bytes`);

// Writes the page's folder: the code, one bundle of pack files per load group and the page's
// script, each named by its content's hash; casebook.html, filled in from its template with the
// table of those names; the service worker with the build's id; and a brotli and a gzip form
// of every file they make smaller.
//
//   node package.mjs --code DIR --page casebook.html --worker casebook-sw.js --pack DIR
//                    --plan FILE --out DIR [--script casebook-page.js]
//
// The page's script is casebook-page.js beside the page unless --script names another.
// The plan (casebook-assets plan PACK) gives every pack file's group, one "GROUP<TAB>FILE" a
// line, in load order. Files of the out folder from an earlier build are removed.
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

const hashOf = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 12);
const written = new Map();  // name: bytes
function emit(name, bytes) {
  written.set(name, bytes);
  return name;
}

// The code, named by its hash.
const code = {};
for (const ext of ['js', 'wasm']) {
  const bytes = fs.readFileSync(path.join(args.code, `casebook.${ext}`));
  code[ext] = emit(`casebook.${hashOf(bytes)}.${ext}`, bytes);
}

// The pack's files by group, in the plan's order.
const groups = [];
for (const line of fs.readFileSync(args.plan, 'utf8').split('\n')) {
  if (!line.trim()) continue;
  const tab = line.indexOf('\t');
  const [group, file] = [line.slice(0, tab), line.slice(tab + 1)];
  if (tab <= 0 || !/^[a-z0-9-]+$/.test(group) || !file || file.includes('/')) {
    console.error(`package.mjs: the plan's line ${JSON.stringify(line)} is not GROUP<TAB>FILE`);
    process.exit(1);
  }
  let g = groups.find((x) => x.name === group);
  if (!g) groups.push((g = {name: group, files: []}));
  g.files.push(file);
}
// What the page's wait bar calls a group.
const labelOf = (group) =>
  ({select: 'the cases', cases: 'the case files'})[group] || group.replace(/^case-(\d+)$/, 'case $1');
const bundles = groups.map((g) => {
  const parts = g.files.map((f) => fs.readFileSync(path.join(args.pack, f)));
  const bytes = Buffer.concat(parts);
  return {
    name: g.name,
    label: labelOf(g.name),
    url: emit(`casebook-${g.name}.${hashOf(bytes)}.data`, bytes),
    bytes: bytes.length,
    files: g.files.map((f, i) => [f, parts[i].length]),
  };
});

// The pack's icon, when it has one, linked from the page.
const iconFile = path.join(args.pack, 'favicon.png');
const icon = fs.existsSync(iconFile) ? fs.readFileSync(iconFile) : null;
const iconName = icon ? emit(`casebook-icon.${hashOf(icon)}.png`, icon) : null;

// The page's script.
const script = fs.readFileSync(args.script || path.join(path.dirname(args.page), 'casebook-page.js'));
const scriptName = emit(`casebook-page.${hashOf(script)}.js`, script);

const build = {
  id: hashOf(JSON.stringify({code, bundles, scriptName, iconName, page: hashOf(fs.readFileSync(args.page))})),
  js: code.js,
  jsBytes: written.get(code.js).length,
  wasm: code.wasm,
  wasmBytes: written.get(code.wasm).length,
  bundles,
  // The page's own files, kept with the rest for a visit offline.
  pageFiles: [scriptName, ...(iconName ? [iconName] : [])],
};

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
  ['{{icon}}', iconName ? `<link rel="icon" href="${iconName}">` : ''],
]));
emit('casebook-sw.js', fill(args.worker, [['/*casebook-build-id*/""', JSON.stringify(build.id)]]));

// Out with the last build's files, in with this one's, each compressed where that helps.
fs.mkdirSync(args.out, {recursive: true});
const ours = /^casebook([.-].*)?\.(html|js|wasm|data|png)(\.br|\.gz)?$/;
for (const name of fs.readdirSync(args.out)) {
  if (ours.test(name) && !written.has(name.replace(/\.(br|gz)$/, ''))) fs.rmSync(path.join(args.out, name));
}
for (const [name, bytes] of written) {
  const file = path.join(args.out, name);
  if (!fs.existsSync(file) || !fs.readFileSync(file).equals(bytes)) {
    fs.writeFileSync(file, bytes);
    // Pack bundles are mostly compressed pictures: brotli's top level costs much and wins little.
    const quality = name.endsWith('.data') ? '9' : '11';
    for (const [suffix, tool, options] of [['.br', 'brotli', ['-f', '-q', quality, '-c']], ['.gz', 'gzip', ['-9', '-n', '-c']]]) {
      const packed = execFileSync(tool, [...options, file], {maxBuffer: 1 << 30});
      if (packed.length < bytes.length * 0.97) fs.writeFileSync(file + suffix, packed);
      else fs.rmSync(file + suffix, {force: true});
    }
  }
}
const total = (names) => names.reduce((n, x) => n + written.get(x).length, 0);
console.log(`package.mjs: build ${build.id}: code ${total([code.js, code.wasm])} bytes, ` +
            `${bundles.length} bundles of ${total(bundles.map((b) => b.url))} bytes`);

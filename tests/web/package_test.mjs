// The web packaging under the game's pack-file rule: a pack holding links out of it, special
// files, files over the game's caps and names the build cannot carry is planned and packaged;
// each such file is left out with a line naming it and the game's reason, the rest make the
// page's bundles, and the packager copies files through without holding them whole.
//
//   node package_test.mjs PAGE_DIR ASSETS_TOOL PACK
//
// PAGE_DIR is the web build's hosts/web (its code/ holds the linker's output), ASSETS_TOOL the
// native casebook-assets, PACK the pack the page was built from.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {anyFailed, check} from './checks.mjs';

const [pageDir, toolPath, packDir] = process.argv.slice(2);
if (!pageDir || !toolPath || !packDir) {
  console.error('usage: node package_test.mjs PAGE_DIR ASSETS_TOOL PACK');
  process.exit(2);
}
const here = path.dirname(fileURLToPath(import.meta.url));
const source = path.join(here, '../../hosts/web');
const tmp = fs.mkdtempSync(path.join(fs.realpathSync(os.tmpdir()), 'casebook-package-'));

// Runs a program with a time limit (a file that blocks the packager fails the check, it does
// not hang it): its status, output and peak resident memory in MB.
function run(program, args) {
  const r = spawnSync(program, args, {encoding: 'latin1', timeout: 60000, maxBuffer: 64 << 20});
  assert.equal(r.error?.code, undefined, `${path.basename(args[args.length - 1] || program)}: ${r.error}`);
  return {status: r.status, out: r.stdout, err: r.stderr};
}
// Packages `pack` with `plan` into `out`; the packager's peak resident memory in MB too.
function packageWith(pack, plan, out) {
  const peak = 'data:text/javascript,process.on("exit",()=>process.stderr.write(`peak ${process.resourceUsage().maxRSS}\\n`))';
  const r = run(process.execPath, ['--import', peak, path.join(source, 'package.mjs'), '--code', path.join(pageDir, 'code'),
    '--page', path.join(source, 'casebook.html'), '--worker', path.join(source, 'casebook-sw.js'),
    '--pack', pack, '--plan', plan, '--out', out]);
  const m = /^peak (\d+)$/m.exec(r.err);
  return {...r, peakMB: m ? Number(m[1]) / 1024 : NaN};
}
// The build table the page was written with.
const tableOf = (out) => JSON.parse(
  /<script id="casebook-build" type="application\/json">(.*?)<\/script>/s.exec(fs.readFileSync(path.join(out, 'casebook.html'), 'utf8'))[1]);

// The files the fixture pack adds or replaces: how to make each, the name as a message shows it
// and the reason both the plan and the packager give (null: it is packaged). A reason the
// packager cannot tell without the file's kind (the cap of a sound effect) is the plan's alone,
// and a name with a new line cannot be a plan's line.
const b = (text) => Buffer.from(text, 'latin1');
const outside = path.join(tmp, 'outside.png');
const hostile = [
  {label: 'a link to a system file', name: b('passwd.png'), make: (f) => fs.symlinkSync('/etc/passwd', f),
    why: 'a link out of the pack folder'},
  {label: 'a link to a picture beside the pack', name: b('beside.png'), make: (f) => fs.symlinkSync(outside, f),
    why: 'a link out of the pack folder'},
  {label: 'a link to a device', name: b('zero.png'), make: (f) => fs.symlinkSync('/dev/zero', f),
    why: 'a link out of the pack folder'},
  {label: 'a link within the pack', name: b('inside.png'), make: (f) => fs.symlinkSync('back.png', f), why: null},
  {label: 'a named pipe', name: b('pipe.png'),
    make: (f) => assert.equal(spawnSync('mkfifo', [f]).status, 0), why: 'not a regular file'},
  {label: 'a sparse picture of 2 GB', name: b('level-1-bg.png'),
    make: (f) => fs.truncateSync(f, 2 ** 31), why: 'a file over 64 MB'},
  {label: 'a sparse file of 1.5 GB the game does not name', name: b('huge.bin'),
    make: (f) => fs.writeFileSync(f, '') || fs.truncateSync(f, 1.5 * 2 ** 30), why: 'a file over 64 MB'},
  {label: 'a sound effect over its cap', name: b('success.mp3'),
    make: (f) => fs.truncateSync(f, 17 << 20), why: 'a file over 16 MB', planOnly: true},
  {label: 'a name with a semicolon', name: b('semi;colon.png'), make: (f) => fs.writeFileSync(f, 'x'),
    why: "a name with a ';', which the page's build cannot carry"},
  {label: 'a name with a new line', name: b('new\nline.png'), shown: 'new\\nline.png', make: (f) => fs.writeFileSync(f, 'x'),
    why: 'a name with a control character', noPlanLine: true},
  {label: 'a name with a tab', name: b('tab\tbed.png'), shown: 'tab\\tbed.png', make: (f) => fs.writeFileSync(f, 'x'),
    why: 'a name with a control character'},
  {label: 'a name with an escape', name: b('esc\x1b[2J.png'), shown: 'esc\\x1b[2J.png', make: (f) => fs.writeFileSync(f, 'x'),
    why: 'a name with a control character'},
  {label: 'a name that is not UTF-8', name: b('caf\xe9.png'), shown: 'caf\\xe9.png', make: (f) => fs.writeFileSync(f, 'x'),
    why: 'a name that is not UTF-8'},
  {label: 'a name in UTF-8', name: Buffer.from('café.png'), make: (f) => fs.copyFileSync(path.join(packDir, 'back.png'), f), why: null},
];

// The fixture pack: the built one with the hostile files in.
const pack = path.join(tmp, 'pack');
fs.cpSync(packDir, pack, {recursive: true});
fs.copyFileSync(path.join(packDir, 'back.png'), outside);
for (const h of hostile) {
  const file = Buffer.concat([Buffer.from(pack + '/'), h.name]);
  h.make(file);
}
const shown = (h) => h.shown ?? h.name.toString('utf8');
const leftOutLines = (text, program) =>
  text.split('\n').filter((l) => l.startsWith(`${program}: `) && l.includes(' left out of the page: '))
    .map((l) => Buffer.from(l, 'latin1').toString('utf8').slice(program.length + 2));

await check('the plan leaves out every file the game would refuse and every name the build cannot carry', async () => {
  const plan = run(toolPath, ['plan', pack]);
  assert.equal(plan.status, 0, plan.err);
  const lines = Buffer.from(plan.out, 'latin1').toString('utf8').split('\n').filter(Boolean);
  assert.ok(lines.every((l) => /^[a-z0-9-]+\t[^\t]+(\t[1-9][0-9]*\t[1-9][0-9]*\t[01])?$/.test(l)),
            'every plan line is GROUP<TAB>FILE, a picture\'s with its header');
  const planned = lines.map((l) => l.split('\t')[1]);
  const said = leftOutLines(plan.err, 'casebook-assets');
  for (const h of hostile) {
    const name = shown(h);
    if (h.why) {
      assert.ok(said.includes(`${name} left out of the page: ${h.why}`), `${h.label}: ${JSON.stringify(said)}`);
      assert.ok(!planned.includes(h.name.toString('utf8')), `${h.label} is planned`);
    } else {
      assert.ok(planned.includes(name), `${h.label} is not planned`);
    }
  }
  assert.equal(said.length, hostile.filter((h) => h.why).length, said.join('\n'));
});

await check('the packager leaves out the same files for the same reasons, given a plan that names them', async () => {
  // A plan naming every fixture file, as an older or hand-made plan might.
  const plan = path.join(tmp, 'plan-all.txt');
  fs.writeFileSync(plan, Buffer.concat([Buffer.from(run(toolPath, ['plan', pack]).out, 'latin1'),
    ...hostile.filter((h) => !h.noPlanLine).map((h) => Buffer.concat([Buffer.from('cases\t'), h.name, Buffer.from('\n')]))]));
  const out = path.join(tmp, 'out-all');
  const r = packageWith(pack, plan, out);
  assert.equal(r.status, 0, r.err);
  assert.doesNotMatch(r.err, /^\s+at /m, 'no stack trace');
  const said = leftOutLines(r.err, 'package.mjs');
  for (const h of hostile.filter((x) => x.why && !x.planOnly && !x.noPlanLine))
    assert.ok(said.includes(`${shown(h)} left out of the page: ${h.why}`), `${h.label}: ${JSON.stringify(said)}`);

  const table = tableOf(out);
  const files = table.bundles.flatMap((x) => x.files.map(([f]) => f));
  for (const h of hostile) {
    const packaged = files.includes(h.name.toString('utf8'));
    assert.equal(packaged, !h.why || !!h.planOnly, `${h.label} packaged: ${packaged}`);
  }
  // Every bundle is its files, in order, and nothing else: no byte of a system file in it.
  const passwd = fs.readFileSync('/etc/passwd');
  for (const bundle of table.bundles) {
    const bytes = fs.readFileSync(path.join(out, bundle.url));
    assert.equal(bytes.length, bundle.files.reduce((n, [, size]) => n + size, 0), bundle.url);
    assert.equal(bytes.indexOf(passwd), -1, `${bundle.url} holds /etc/passwd`);
    let at = 0;
    for (const [f, size] of bundle.files) {
      if (f !== 'success.mp3')
        assert.ok(bytes.subarray(at, at + size).equals(fs.readFileSync(path.join(pack, f))), `${f} in ${bundle.url}`);
      at += size;
    }
  }
});

await check('the plan and the packager together make the page from what is left, within bounded memory', async () => {
  // A picture just under the cap, so the packager has a large file to carry.
  fs.truncateSync(path.join(pack, 'level-2-bg.png'), 60 << 20);
  const plan = run(toolPath, ['plan', pack]);
  assert.equal(plan.status, 0, plan.err);
  fs.writeFileSync(path.join(tmp, 'plan.txt'), plan.out, 'latin1');
  const out = path.join(tmp, 'out');
  const r = packageWith(pack, path.join(tmp, 'plan.txt'), out);
  assert.equal(r.status, 0, r.err);
  assert.deepEqual(leftOutLines(r.err, 'package.mjs'), [], 'the packager refuses none of the planned files');
  const table = tableOf(out);
  const bundle = table.bundles.find((x) => x.files.some(([f]) => f === 'level-2-bg.png'));
  assert.ok(bundle && fs.statSync(path.join(out, bundle.url)).size >= 60 << 20, 'the large picture is in its bundle');
  assert.deepEqual(fs.readdirSync(out).filter((n) => n.startsWith('.')), [], 'no scratch file is left');
  console.log(`  packaged a 60 MB picture in ${r.peakMB.toFixed(0)} MB resident at most`);
  assert.ok(r.peakMB < 120, `the packager's peak memory, ${r.peakMB.toFixed(0)} MB`);
});

if (!anyFailed() && !process.env.KEEP) fs.rmSync(tmp, {recursive: true, force: true});

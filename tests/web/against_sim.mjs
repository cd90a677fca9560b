// What the browser tests share: the sim run on the same steps, a dump compared with the sim's,
// a canvas shot compared with the sim's shot, the page's step player, and the two together:
// the steps played on the page and through the sim, compared.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

export {itemSpot, node} from './dump.mjs';

export const design = {width: 1024, height: 768};
export const full = {width: design.width, height: design.height, deviceScaleFactor: 1, hasTouch: true};

// The steps as a sim script: each flag, tap, down, move, up (or back), wait, dump, shot. Shots
// go to `dir`.
export function simScript(steps, dir) {
  const lines = [];
  for (const s of steps) {
    if (s.flag) lines.push(`flag ${s.flag[0]} ${s.flag[1]}`);
    for (const kind of ['tap', 'down', 'move', 'up'])
      if (s[kind]) lines.push(`${kind} ${s[kind][0]} ${s[kind][1]}`);
    if (s.back) lines.push('back');
    if (s.wait) lines.push(`wait ${s.wait}`);
    if (s.dump) lines.push('dump');
    if (s.shot) lines.push(`shot ${path.join(dir, `sim-${s.shot}.png`)}`);
  }
  return lines.join('\n') + '\n';
}

// Runs the steps through the sim; its dumps, in order.
export function runSim(simPath, steps, dir, size = design) {
  const run = spawnSync(simPath, ['--size', String(size.width), String(size.height), '-'], {
    input: simScript(steps, dir),
    encoding: 'utf8',
  });
  assert.equal(run.status, 0, `casebook-sim failed: ${run.stderr}`);
  return run.stdout.trim().split('\n').map((line) => JSON.parse(line));
}

// Compares two dumps: everything but log lines, numbers to 1e-3.
export function sameState(web, sim, label) {
  const strip = (d) => ({...d, events: d.events.filter((e) => e.kind !== 'log')});
  const close = (a, b, where) => {
    if (typeof a === 'number' && typeof b === 'number') {
      assert.ok(Math.abs(a - b) <= 1e-3, `${label}: ${where}: page ${a}, sim ${b}`);
    } else if (Array.isArray(a) && Array.isArray(b)) {
      assert.equal(a.length, b.length, `${label}: ${where}: page has ${a.length}, sim ${b.length}`);
      a.forEach((x, i) => close(x, b[i], `${where}[${i}]${b[i] && b[i].name ? ' ' + b[i].name : ''}`));
    } else if (a && b && typeof a === 'object' && typeof b === 'object') {
      assert.deepEqual(Object.keys(a).sort(), Object.keys(b).sort(), `${label}: ${where}: keys`);
      for (const k of Object.keys(a)) close(a[k], b[k], `${where}.${k}`);
    } else {
      assert.equal(a, b, `${label}: ${where}`);
    }
  };
  close(strip(web), strip(sim), 'dump');
}

// Per-pixel comparison of two PNGs, decoded by the page: how many pixels differ by more
// than `tolerance` in any channel, and the mean difference.
export async function comparePngs(page, a, b, tolerance) {
  return page.evaluate(
    async (a64, b64, tol) => {
      const pixels = async (b64png) => {
        const bytes = Uint8Array.from(atob(b64png), (c) => c.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const g = canvas.getContext('2d');
        g.drawImage(bitmap, 0, 0);
        return g.getImageData(0, 0, bitmap.width, bitmap.height);
      };
      const [x, y] = await Promise.all([pixels(a64), pixels(b64)]);
      if (x.width !== y.width || x.height !== y.height)
        return {sizes: [x.width, x.height, y.width, y.height]};
      let over = 0;
      let total = 0;
      for (let i = 0; i < x.data.length; i += 4) {
        let worst = 0;
        for (let c = 0; c < 3; ++c) {
          const d = Math.abs(x.data[i + c] - y.data[i + c]);
          total += d;
          worst = Math.max(worst, d);
        }
        if (worst > tol) ++over;
      }
      const count = x.data.length / 4;
      return {width: x.width, height: x.height, over, fraction: over / count, mean: total / (count * 3)};
    },
    a.toString('base64'),
    b.toString('base64'),
    tolerance,
  );
}

// The page's dump as it is now, inputs waiting for their files or not.
export const dumpNow = (page) => page.evaluate(() => window.casebook.dump());
// The page's dump once every input made has reached the game: an input that can lead to
// pictures whose bundles have not come waits for them, as advance does.
export async function dump(page) {
  await page.waitForFunction(() => window.Module._casebook_web_pending() === 0, {polling: 5, timeout: 60000});
  return dumpNow(page);
}
export const advance = (page, seconds) => page.evaluate((s) => window.casebook.advance(s), seconds);

// The picture's place in a viewport of that size (CSS pixels): the largest 4:3 rectangle,
// centred.
export function pictureOf(viewport) {
  const w = Math.min(viewport.width, (viewport.height * 4) / 3);
  const h = (w * 3) / 4;
  return {x: (viewport.width - w) / 2, y: (viewport.height - h) / 2, w, h};
}

// A design point in the viewport's CSS pixels.
export function cssAt(viewport, [x, y]) {
  const p = pictureOf(viewport);
  return [p.x + (x * p.w) / design.width, p.y + ((design.height - y) * p.h) / design.height];
}

// A mouse click at a design point, in the canvas's CSS pixels.
export async function click(page, [x, y], viewport = full) {
  await page.mouse.click((x * viewport.width) / design.width, ((design.height - y) * viewport.height) / design.height);
}

// Plays steps on the page at that viewport, each touch by the mouse or, with `touch`, a
// finger, each back by the back key or, with `back: 'browser'`, the browser's back; keeps the
// dumps and the shots of the canvas.
export function player(page, viewport = full) {
  const web = [];
  const shots = {};
  let mouseAt = null;
  const at = (p) => cssAt(viewport, p);
  const play = async (s) => {
    if (s.flag) await page.evaluate(([n, v]) => window.casebook.flag(n, v), s.flag);
    if (s.tap && s.touch) await page.touchscreen.tap(...at(s.tap));
    else if (s.tap) await page.mouse.click(...at(s.tap));
    if (s.down && s.touch) await page.touchscreen.touchStart(...at(s.down));
    else if (s.down) {
      await page.mouse.move(...at(s.down));
      await page.mouse.down();
      mouseAt = s.down;
    }
    if (s.move && s.touch) await page.touchscreen.touchMove(...at(s.move));
    else if (s.move) {
      await page.mouse.move(...at(s.move));
      mouseAt = s.move;
    }
    if (s.up && s.touch) await page.touchscreen.touchEnd();
    else if (s.up) {
      if (mouseAt === null || mouseAt[0] !== s.up[0] || mouseAt[1] !== s.up[1]) await page.mouse.move(...at(s.up));
      await page.mouse.up();
      mouseAt = null;
    }
    if (s.back === 'browser') await page.goBack();
    else if (s.back) await page.keyboard.press('Backspace');
    if (s.wait) await advance(page, s.wait);
    if (s.dump) web.push(await dump(page));
    if (s.shot) shots[s.shot] = await (await page.$('#canvas')).screenshot({type: 'png'});
  };
  return {web, shots, play};
}

// Checks the page's shots against the sim's of the same names (kept in `dir`).
export async function sameShots(page, shots, dir, size = design) {
  for (const [name, shot] of Object.entries(shots)) {
    fs.writeFileSync(path.join(dir, `page-${name}.png`), shot);
    const diff = await comparePngs(page, shot, fs.readFileSync(path.join(dir, `sim-${name}.png`)), 32);
    console.log(`  ${name}: canvas against the sim's shot: ${JSON.stringify(diff)}`);
    assert.equal(diff.width, size.width);
    assert.equal(diff.height, size.height);
    assert.ok(diff.fraction < 0.002 && diff.mean < 0.5, `${name}: the canvas differs from the sim's shot (${dir})`);
  }
}

// Plays the steps on the page and through the sim (`sim` its path, `dir` for the shots), every
// dump and every shot compared, each dump's label prefixed by `label`; the page's dumps, in
// order and by label.
export async function playAgainstSim(page, steps, {sim, dir, viewport = full, label = ''}) {
  const {web, shots, play} = player(page, viewport);
  for (const s of steps) await play(s);
  const simDumps = runSim(sim, steps, dir);
  const labels = steps.filter((s) => s.dump).map((s) => s.dump);
  assert.equal(simDumps.length, labels.length);
  labels.forEach((l, i) => sameState(web[i], simDumps[i], label + l));
  await sameShots(page, shots, dir);
  return {web, at: Object.fromEntries(labels.map((l, i) => [l, web[i]]))};
}

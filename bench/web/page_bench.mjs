// Frame time of the web page in headless Chromium (SwiftShader's WebGL), for the same case
// moment as the desktop's render benchmark (BM_CaseSceneFrame/1: case 1 just opened, frames of
// 1/60 s, each finished on the GL side), and the page running free on animation frames.
//
//   node bench/web/page_bench.mjs build-web/hosts/web
//
// Uses the browser test's packages (scripts/web-setup.sh installs them).
import {createRequire} from 'node:module';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {serve} from '../../hosts/web/serve.mjs';
import {chromiumArgs, chromiumPath} from '../../tests/web/browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '../../tests/web/package.json'));
const puppeteer = (await import(require.resolve('puppeteer-core'))).default;

const pageDir = process.argv[2];
if (!pageDir) {
  console.error('usage: node page_bench.mjs PAGE_DIR');
  process.exit(2);
}
const server = await serve(pageDir);
const browser = await puppeteer.launch({
  executablePath: chromiumPath(),
  headless: 'new',
  args: chromiumArgs(),
});
const page = await browser.newPage();
await page.setViewport({width: 1024, height: 768, deviceScaleFactor: 1});
await page.goto(`http://127.0.0.1:${server.address().port}/casebook.html?hold`);
await page.evaluate(() => window.casebook.ready);
const step = (s) => page.evaluate((x) => window.casebook.advance(x), s);
await page.mouse.click(696, 768 - 323);  // Play
await step(0.1);
await page.mouse.click(512, 768 - 384);  // case 1's card
await step(0.1);
const scene = (await page.evaluate(() => window.casebook.dump())).scene;

const bench = (frames) => page.evaluate((n) => Module.ccall('casebook_web_bench', 'number', ['number'], [n]), frames);
await bench(30);  // warm up: every image uploaded
const finished = [];
for (let i = 0; i < 5; ++i) finished.push(await bench(60));
finished.sort((a, b) => a - b);

// Free running: the game's own step and draw on each animation frame, for three seconds.
await page.evaluate(() => window.casebook.frameMs());
const before = (await page.evaluate(() => window.casebook.dump())).frame;
await page.evaluate(() => window.casebook.hold(false));
await new Promise((r) => setTimeout(r, 3000));
const free = await page.evaluate(() => window.casebook.frameMs());
const frames = (await page.evaluate(() => window.casebook.dump())).frame - before;

console.log(`scene ${scene}, 1024 x 768`);
console.log(`frame finished on the GL side: median ${finished[2].toFixed(2)} ms (of 5 runs of 60 frames: ${finished.map((x) => x.toFixed(2)).join(', ')})`);
console.log(`running free: ${frames} frames in 3 s, game step and draw ${free.mean.toFixed(3)} ms mean, ${free.worst.toFixed(3)} ms worst`);
await browser.close();
server.close();

// The browser tests' checks: each named and reported as "ok - NAME", or "not ok - NAME" with
// its error, the run going on to the next; and the errors a page shows.
import assert from 'node:assert/strict';

let failures = 0;

// Runs `body` as the check `name` and reports it.
export async function check(name, body) {
  try {
    await body();
    console.log(`ok - ${name}`);
  } catch (e) {
    ++failures;
    console.log(`not ok - ${name}\n  ${String(e.stack || e).replace(/\n/g, '\n  ')}`);
  }
}

// Whether any check so far failed.
export const anyFailed = () => failures > 0;

// The errors `page` shows from now on: uncaught exceptions, and console errors unless
// `ignored(message)` (by default those of a missing favicon).
export function pageErrors(page, ignored = (m) => /favicon/.test(m.location().url || '')) {
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => m.type() === 'error' && !ignored(m) && errors.push(m.text()));
  return errors;
}

// Checks that each run on a new page of `browser` at the given viewport, which errors on the
// page fail: check(name, viewport, async (page) => ...).
export function pageChecks(browser) {
  return (name, viewport, body) => check(name, async () => {
    const page = await browser.newPage();
    const errors = pageErrors(page);
    try {
      await page.setViewport(viewport);
      await body(page);
      assert.deepEqual(errors, [], 'errors on the page');
    } finally {
      await page.close();
    }
  });
}

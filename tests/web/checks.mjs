// The browser tests' checks, on node:test: each a test with a time limit of its own (node's
// reporter gives every result and the closing count), and the errors a page shows.
import assert from 'node:assert/strict';
import {test} from 'node:test';

let failures = 0;

// Runs `body` as the test `name`, failed when it takes longer than `timeout` ms.
export function check(name, body, {timeout = 120000} = {}) {
  return test(name, {timeout}, async () => {
    try {
      await body();
    } catch (e) {
      ++failures;
      throw e;
    }
  });
}

// Whether any check so far failed (a suite then keeps its scratch files).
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
// page fail: check(name, viewport, async (page) => ..., {timeout}).
export function pageChecks(browser) {
  return (name, viewport, body, limits) => check(name, async () => {
    const page = await browser.newPage();
    const errors = pageErrors(page);
    try {
      await page.setViewport(viewport);
      await body(page);
      assert.deepEqual(errors, [], 'errors on the page');
    } finally {
      await page.close();
    }
  }, limits);
}

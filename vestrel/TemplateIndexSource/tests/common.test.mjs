// The page's small helpers, without a browser.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { loadScripts } from './page-scripts.mjs';

const noPage = { document: { querySelector: () => null, getElementById: () => null } };

test('counts are grouped by thousands as toLocaleString groups them', () => {
  const context = loadScripts(['constants.js', 'common.js'], noPage);
  for (const n of [0, 7, 999, 1000, 12345, 100000, 999999, 1000000, 158432, 2 ** 40, 1.5, -1234]) {
    assert.equal(context.number(n), n.toLocaleString('en-US'), String(n));
  }
});

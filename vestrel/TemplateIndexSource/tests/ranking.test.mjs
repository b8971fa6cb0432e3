// The order of the index page's rows, without a browser: the order within each group
// of a search's results.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { loadScripts } from './page-scripts.mjs';

test('rows are ordered by the length of their text, then by the links to their target, then as indexed', () => {
  const context = loadScripts(['ranking.js']);
  const row = (text, links) => ({ text, info: { links } });
  context.rows = [row('vector', 1), row('bitvector', 5), row('Vector', 3), row('vector', 3), row('vectors', 0),
    row('abcdef', 3)];
  context.searchTexts = context.rows.map((r) => r.text.toLowerCase());
  context.sortRows();
  assert.deepEqual(Array.from(context.rows, (r) => `${r.text}/${r.info.links}`),
    ['Vector/3', 'vector/3', 'abcdef/3', 'vector/1', 'vectors/0', 'bitvector/5']);
  assert.deepEqual(Array.from(context.searchTexts), Array.from(context.rows, (r) => r.text.toLowerCase()));
});

test('the counting sort is stable and takes keys up to the highest', () => {
  const { countingSort } = loadScripts(['ranking.js']);
  const key = [2, 0, 2, 1, 0, 5];
  assert.deepEqual(Array.from(countingSort(Int32Array.from([0, 1, 2, 3, 4, 5]), key)), [1, 4, 3, 0, 2, 5]);
  assert.deepEqual(Array.from(countingSort(Int32Array.from([5, 4, 3]), key)), [4, 3, 5]);
});

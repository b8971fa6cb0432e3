// The order of the index page's rows, without a browser: the order within each group
// of a search's results.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { loadScripts } from './page-scripts.mjs';

// Rows as addEntry makes them: `sources` pages link to `target` with `text`; `links`
// links of any text lead to the page; the rows of a page and a text are a group.
function ordered(rows) {
  const context = loadScripts(['ranking.js']);
  const infos = new Map();
  const groups = new Map();
  context.rows = rows.map(([text, target, sources, links = 0], i) => {
    const page = target.split('#')[0];
    if (!infos.has(page)) infos.set(page, { key: page, links });
    if (!groups.has(`${page} ${text}`)) groups.set(`${page} ${text}`, { first: i, pages: 0 });
    return { text, target, sources, info: infos.get(page), group: groups.get(`${page} ${text}`) };
  });
  context.searchTexts = context.rows.map((row) => row.text.toLowerCase());
  context.sortRows();
  assert.deepEqual(Array.from(context.searchTexts), Array.from(context.rows, (row) => row.text.toLowerCase()));
  return Array.from(context.rows, (row) => `${row.text} ${row.target}`);
}

test('shorter texts first, then the target more pages link to with that text', () => {
  assert.deepEqual(ordered([['vector', 'a', 1], ['bitvector', 'b', 9], ['Vector', 'c', 3], ['vectors', 'd', 0],
    ['abcdef', 'e', 2]]), ['Vector c', 'abcdef e', 'vector a', 'vectors d', 'bitvector b']);
  // Pages that link with the text count, not links of every text.
  assert.deepEqual(ordered([['Map', 'many-links', 1, 50], ['Map', 'many-pages', 4, 1]]),
    ['Map many-pages', 'Map many-links']);
  // Equal pages: more links of any text to the page, then as indexed.
  assert.deepEqual(ordered([['Map', 'x', 2, 1], ['Map', 'y', 2, 5], ['Map', 'z', 2, 1]]),
    ['Map y', 'Map x', 'Map z']);
});

test('a whole page comes before its anchors only when their texts are equal', () => {
  // The anchor of "Vacuum" is found on more pages: the group of that page and text
  // goes up, the whole page first in it.
  assert.deepEqual(ordered([['Others', 'q.htm#o', 1], ['Vacuum', 'c.htm#x', 3], ['Noises', 'c.htm', 2],
    ['Vacuum', 'c.htm', 1]]), ['Vacuum c.htm', 'Vacuum c.htm#x', 'Noises c.htm', 'Others q.htm#o']);
  // Another text: the anchor found on more pages goes first.
  assert.deepEqual(ordered([['Vacuum', 'c.htm', 1], ['Vacuums', 'x.htm', 0], ['Vacuum', 'd.htm#y', 2]]),
    ['Vacuum d.htm#y', 'Vacuum c.htm', 'Vacuums x.htm']);
});

test('the counting sort is stable and takes keys up to the highest', () => {
  const { countingSort } = loadScripts(['ranking.js']);
  const key = [2, 0, 2, 1, 0, 5];
  assert.deepEqual(Array.from(countingSort(Int32Array.from([0, 1, 2, 3, 4, 5]), key)), [1, 4, 3, 0, 2, 5]);
  assert.deepEqual(Array.from(countingSort(Int32Array.from([5, 4, 3]), key)), [4, 3, 5]);
});

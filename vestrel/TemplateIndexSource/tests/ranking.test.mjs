// The order of the index page's rows, without a browser: the order within each group
// of a search's results.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { loadScripts } from './page-scripts.mjs';

// Rows as addEntry makes them: `sources` pages link to `target` with `text`; `links`
// links of any text lead to the page; the rows of a page and a text are a group.
function ordered(rows) {
  const context = loadScripts(['index-state.js', 'targets.js', 'ranking.js']);
  const infos = new Map();
  context.index.rows = rows.map(([text, target, sources, links = 0], i) => {
    const [page, anchor = ''] = target.split('#');
    if (!infos.has(page)) infos.set(page, { key: page, links, groups: new Map() });
    const info = infos.get(page);
    if (!info.groups.has(text)) info.groups.set(text, { first: i, pages: 0, whole: null, anchor: '', anchorRow: null, anchors: null });
    const group = info.groups.get(text);
    const row = { text, target, sources, info, group, scopes: 0 };
    if (anchor) context.keepAnchorRow(group, `#${anchor}`, row);
    else group.whole = row;
    return row;
  });
  context.index.searchTexts = context.index.rows.map((row) => row.text.toLowerCase());
  context.sortRows();
  assert.deepEqual(Array.from(context.index.searchTexts), Array.from(context.index.rows, (row) => row.text.toLowerCase()));
  return Array.from(context.index.rows, (row) => `${row.text} ${row.target}`);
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

test('among texts of one length, the place named with fewer scopes first', () => {
  // Only the rows of the query's text, in their order.
  const rowsOf = (text, rows) => ordered(rows).filter((row) => row.startsWith(`${text} `));
  const cases = [
    // The namespace's function before the class members of its name, found on more pages.
    ['lower_bound', [['lower_bound', 'set.htm#a', 3], ['std::set::lower_bound', 'set.htm#a', 1],
      ['lower_bound', 'algo.htm#b', 1], ['std::lower_bound', 'algo.htm#b', 1]],
    ['lower_bound algo.htm#b', 'lower_bound set.htm#a']],
    // Another namespace's alias of a class does not make it deeper: pages decide.
    ['vector', [['vector', 'd.htm', 2], ['__gnu_debug::vector', 'd.htm', 1], ['vector', 'v.htm', 9],
      ['std::__debug::vector', 'v.htm', 1], ['std::vector', 'v.htm', 1]],
    ['vector v.htm', 'vector d.htm']],
    // "::" inside template arguments is no scope: two scopes each, pages decide.
    ['find', [['find', 's.htm#g', 1], ['std::a::find', 's.htm#g', 1], ['find', 'm.htm#f', 5],
      ['std::map<K, std::less<K>>::find', 'm.htm#f', 1]],
    ['find m.htm#f', 'find s.htm#g']],
    // A place no link names with a scope comes after one that is named.
    ['find', [['find', 'x.htm', 9], ['find', 'y.htm', 1], ['std::find', 'y.htm', 1]],
    ['find y.htm', 'find x.htm']],
    // The scope of another name of the place does not count.
    ['string', [['string', 'a.htm', 1], ['std::x::y::string_type', 'a.htm', 1], ['string', 'b.htm', 5],
      ['std::p::string', 'b.htm', 1], ['std::string', 'a.htm', 1]],
    ['string a.htm', 'string b.htm']],
  ];
  for (const [text, rows, expected] of cases) assert.deepEqual(rowsOf(text, rows), expected, text);
});

test('the counting sort is stable and takes keys up to the highest', () => {
  const { countingSort } = loadScripts(['ranking.js']);
  const key = [2, 0, 2, 1, 0, 5];
  assert.deepEqual(Array.from(countingSort(Int32Array.from([0, 1, 2, 3, 4, 5]), key)), [1, 4, 3, 0, 2, 5]);
  assert.deepEqual(Array.from(countingSort(Int32Array.from([5, 4, 3]), key)), [4, 3, 5]);
});

test('a place of the help comes before a web address of the same text', () => {
  const context = loadScripts(['constants.js', 'folding.js', 'index-state.js', 'targets.js', 'ranking.js'], { URL });
  context.index.base = 'file:///help/index.html';
  const infos = ['https://example.org/re.html', 'file:///help/howto/regex.html', 'file:///help/lib/re.html']
    .map((address) => context.addressInfo(address));
  assert.deepEqual(infos.map((info) => info.external), [true, false, false]);
  context.index.rows = infos.map((info, i) => {
    const group = { first: i, pages: 0, whole: null, anchor: '', anchorRow: null, anchors: null };
    info.links = i === 0 ? 50 : 1;
    const row = { text: 'regular expression', target: info.key, sources: i === 0 ? 9 : 1, info, group, scopes: 0 };
    group.whole = row;
    info.groups = new Map([['regular expression', group]]);
    return row;
  });
  context.index.searchTexts = context.index.rows.map((row) => row.text);
  context.sortRows();
  assert.deepEqual(Array.from(context.index.rows, (row) => row.target),
    ['file:///help/howto/regex.html', 'file:///help/lib/re.html', 'https://example.org/re.html']);
});

test('a "." between names is a scope, as "::" is', () => {
  const { scopedName } = loadScripts(['ranking.js']);
  const cases = [['Files.readAllLines', 1, 'readAllLines'], ['java.util.Map.put', 3, 'put'],
    ['std::set::lower_bound', 2, 'lower_bound'], ['version 3.11', 0, 'version 3.11'], ['f(a.b)', 0, 'f(a.b)']];
  for (const [text, scopes, last] of cases) {
    const name = scopedName(text);
    assert.deepEqual([name.scopes, name.last], [scopes, last], text);
  }
});

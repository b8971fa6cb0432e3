// Folding and matching of the index page's search, without a browser.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { loadScripts } from './page-scripts.mjs';

class NoParser {}
// The scripts of a worker whose rows are all in and ranked, as the tests set them.
function page() {
  const context = loadScripts(['constants.js', 'folding.js', 'index-state.js', 'targets.js', 'ranking.js', 'matching.js', 'spelling.js'],
    { DOMParser: NoParser });
  context.index.ready = true;
  return context;
}

// Rows as addEntry makes them, in the order made: `sources` pages link to `target` with
// `text`, `links` links of any text lead to the page (a web address leaves the help);
// the rows of a page and a text are a group.
function madeRows(context, made) {
  const infos = new Map();
  context.index.rows = made.map(([text, target, sources, links = 0], i) => {
    if (!infos.has(target)) infos.set(target, { key: target, links, groups: new Map(), external: target.startsWith('http') });
    const info = infos.get(target);
    if (!info.groups.has(text)) info.groups.set(text, { first: i, pages: 0, whole: null, anchor: '', anchorRow: null, anchors: null });
    const row = { text, target, sources, info, group: info.groups.get(text), scopes: 0 };
    row.group.whole = row;
    return row;
  });
  context.index.searchTexts = context.index.rows.map((row) => row.text.toLowerCase());
}

test('texts fold to lower case without marks, white space as one blank', () => {
  const { fold } = page();
  const cases = [
    ['Vector', 'vector'],
    ['  École\tnormale \n ', 'ecole normale'],
    ['Naïve  Résumé', 'naive resume'],
    ['std::Map<K, V>', 'std::map<k, v>'],
    ['Class 127\u2019s \u00abMember\u00bb \u2026', 'class 127\u2019s \u00abmember\u00bb \u2026'],
    ['Caf\u00e9\u2019s \u2014 cre\u0300me', 'cafe\u2019s \u2014 creme'],
    ['', ''],
  ];
  for (const [text, folded] of cases) assert.equal(fold(text), folded, JSON.stringify(text));
  // Signs and punctuation folded without decomposing them fold as decomposing would.
  for (let code = 0x80; code < 0x2100; code++) {
    const text = `a${String.fromCharCode(code)}B`;
    const decomposed = text.toLowerCase().normalize('NFD').replace(/\p{M}/gu, '');
    if (!/\s/.test(decomposed)) assert.equal(fold(text), decomposed, code.toString(16));
  }
});

test('a call\'s empty parentheses at the end are not searched, in a text or a query', () => {
  const { searchForm } = page();
  const cases = [
    // "print" is the whole text of "print()", found with the rows of "print".
    ['print()', 'print'],
    ['Print ()', 'print'],
    // A query typed up to the parenthesis still finds it.
    ['print(', 'print'],
    // Parentheses with something in them, or not at the end, are searched.
    ['print(x)', 'print(x)'],
    ['lower_bound() [1/2]', 'lower_bound() [1/2]'],
    ['()', '()'],
    ['(', '('],
  ];
  for (const [text, form] of cases) assert.equal(searchForm(text), form, JSON.stringify(text));
});

test('a word matches at the start of a word; a word that begins with a sign anywhere', () => {
  const { atWordStart } = page();
  const cases = [
    ['the vector class', 'vector', true],
    ['bitvector', 'vector', false],
    ['bitvector vectorize', 'vector', true],
    ['std::vector', 'vector', true],
    ['std::vector', '::vector', true],
    ['a_vector', 'vector', false],
    ['élève', 'lève', false],
  ];
  for (const [text, word, expected] of cases) assert.equal(atWordStart(text, word), expected, `${word} in ${text}`);
});

// The rows in the order of sortRows (by length), and the order a query lists them in.
function matches(context, texts, query, count = 100) {
  context.index.searchTexts = texts;
  const found = context.find(query);
  context.index.lastSearch = found;
  return Array.from(context.firstRows(found, count), (i) => texts[i]);
}

test('the whole query first, then every word at a word start, then anywhere', () => {
  const context = page();
  const texts = ['vector', 'bitvector', 'vectorize', 'std::vector', 'vector push', 'push_back vector',
    'subvectors of a', 'list'];
  assert.deepEqual(matches(context, texts, 'vector'),
    ['vector', 'vectorize', 'std::vector', 'vector push', 'push_back vector', 'bitvector', 'subvectors of a']);
  assert.deepEqual(matches(context, texts, 'vector push'), ['vector push', 'push_back vector']);
  assert.deepEqual(matches(context, texts, 'nothing'), []);
  // Every word must start a word: the first one alone does not make the second group.
  assert.deepEqual(matches(context, ['vector push', 'vector xpush', 'push_back vector'], 'vector push'),
    ['vector push', 'push_back vector', 'vector xpush']);
});

test('a query that extends the previous one finds what a fresh search finds', () => {
  const context = page();
  const texts = Array.from({ length: 9000 }, (_, i) => `item ${i}`).sort((a, b) => a.length - b.length);
  // Only the first rows of "item" are looked for; "item 1" goes on from there.
  matches(context, texts, 'item', 10);
  const narrowed = matches(context, texts, 'item 1', 5000);
  context.index.lastSearch = null;
  assert.deepEqual(narrowed, matches(context, texts, 'item 1', 5000));
  assert.equal(narrowed.length, texts.filter((text) => text.includes('1')).length);
});

test('the first rows are found without looking at every row', () => {
  const context = page();
  const texts = ['map', ...Array.from({ length: 50000 }, (_, i) => `map entry ${i}`)];
  context.index.searchTexts = texts;
  const found = context.find('map');
  assert.deepEqual(Array.from(context.firstRows(found, 3)), [0, 1, 2]);
  assert.equal(found.complete, false);
});

test('a plural finds its singular as an exact match, not as a misspelling', () => {
  const context = page();
  const texts = ['regex', 'classes', 'libraries', 'class list', 'regular expression', 'library index',
    'expressionism', 'regular expressions (bib)', 'regular expresion'];
  assert.deepEqual(matches(context, texts, 'regular expressions'),
    ['regular expression', 'regular expressions (bib)', 'regular expresion']);
  assert.deepEqual(matches(context, texts, 'libraries'), ['libraries', 'library index']);
  // The text as typed first, then its singular, shorter as it is.
  assert.deepEqual(matches(context, ['action', 'actions'], 'actions'), ['actions', 'action']);
  assert.deepEqual(matches(context, texts, 'classes'), ['classes', 'class list']);
  // Typed on from a word that is no plural's singular: "classe" found no "class".
  matches(context, texts, 'classe');
  assert.deepEqual(matches(context, texts, 'classes'), ['classes', 'class list']);
  const cases = [['expressions', 'expression'], ['classes', 'class'], ['boxes', 'box'], ['libraries', 'library'],
    ['keys', 'key'], ['class', null], ['status', null], ['analysis', null], ['bus', null], ['v2s', null]];
  for (const [word, singular] of cases) assert.equal(context.singularOf(word), singular, word);
});

test('a scope is searched as one separator, "::", "." or a blank', () => {
  const context = page();
  const texts = ['Files.readAllLines', 'wxFrame::SetStatusText() [1/2]', 'readAllLines'].map(context.searchForm);
  for (const query of ['Files.readAllLines', 'Files::readAllLines', 'files readalllines']) {
    assert.deepEqual(matches(context, texts, context.queryForm(query)), ['files.readalllines'], query);
  }
  assert.deepEqual(matches(context, texts, context.queryForm('wxFrame.SetStatusText')),
    ['wxframe.setstatustext() [1/2]']);
  // On the way to "wxFrame::", the name found so far.
  assert.equal(context.queryForm('wxFrame:'), 'wxframe');
  assert.equal(context.queryForm('wxFrame::'), 'wxframe');
  assert.equal(context.queryForm('::'), '::');
});

test('a row leading to a page whose title holds every word comes first in its group', () => {
  const context = page();
  const titles = ['wxMenu', 'wxWindow', 'Events and Event Handling', 'wxFrame'];
  context.index.rows = titles.map((title) => ({ info: { title, titleForm: null } }));
  const texts = ['event handling', 'event handling', 'event handling', 'event handling events'];
  context.index.searchTexts = texts;
  const found = context.find('event handling');
  assert.deepEqual(Array.from(context.firstRows(found, 10, context.titledFirst)), [2, 0, 1, 3]);
  // Without titles to tell, the order of the index.
  assert.deepEqual(Array.from(context.firstRows(context.find('event handling'), 10)), [0, 1, 2, 3]);
});

test('while the index loads, rows come in the order the final answer gives them', () => {
  const made = [['map', 'a.htm', 1, 9], ['map', 'b.htm', 3, 1], ['std::map', 'c.htm', 5, 5],
    ['map', 'd.htm', 3, 4], ['mapping', 'e.htm', 9, 9], ['map', 'http://x/map', 9, 9]];
  const loading = page();
  loading.index.ready = false;
  madeRows(loading, made);
  const early = Array.from(loading.firstRows(loading.searchSoFar('map'), 10), (i) => loading.index.rows[i].target);
  // More linking pages first, then more links; the web address after the help's own.
  assert.deepEqual(early.slice(0, 4), ['d.htm', 'b.htm', 'a.htm', 'http://x/map']);
  const ready = page();
  madeRows(ready, made);
  ready.sortRows();
  const final = Array.from(ready.firstRows(ready.find('map'), 10), (i) => ready.index.rows[i].target);
  assert.deepEqual(early, final);
  // So too with more matches than the early answer ranks by comparing them.
  const many = Array.from({ length: 3000 }, (_, i) =>
    [['map', 'std::map', 'map types', 'std::x::map'][i % 4], `p${i % 700}.htm`, (i * 7) % 13, (i * 11) % 17]);
  const order = (context) => Array.from(context.firstRows(context.index.ready ? context.find('map') : context.searchSoFar('map'), 3000),
    (i) => `${context.index.rows[i].text} ${context.index.rows[i].target}`);
  loading.index.searchSoFar = null;
  madeRows(loading, many);
  ready.index.lastSearch = null;
  madeRows(ready, many);
  ready.sortRows();
  assert.deepEqual(order(loading), order(ready));
});

test('a match of the whole query comes first, whatever the other keys of the order say', () => {
  const context = page();
  // The longer texts are found on more pages, with more links, with fewer scopes.
  madeRows(context, [['mapping', 'a.htm', 9, 90], ['maps', 'b.htm', 8, 80], ['map types', 'd.htm', 5, 50],
    ['std::x::map', 'c.htm', 1, 1], ['map', 'http://x/map', 1, 1]]);
  context.sortRows();
  const first = Array.from(context.firstRows(context.find('map'), 2), (i) => context.index.rows[i].text);
  assert.equal(first[0], 'map');
});

// Folding and matching of the index page's search, without a browser.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { loadScripts } from './page-scripts.mjs';

class NoParser {}
const page = () => loadScripts(['folding.js', 'matching.js', 'spelling.js'], { DOMParser: NoParser });

test('texts fold to lower case without marks, white space as one blank', () => {
  const { fold } = page();
  const cases = [
    ['Vector', 'vector'],
    ['  École\tnormale \n ', 'ecole normale'],
    ['Naïve  Résumé', 'naive resume'],
    ['std::Map<K, V>', 'std::map<k, v>'],
    ['', ''],
  ];
  for (const [text, folded] of cases) assert.equal(fold(text), folded, JSON.stringify(text));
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
  context.searchTexts = texts;
  const found = context.find(query);
  context.previous = found;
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
});

test('a query that extends the previous one finds what a fresh search finds', () => {
  const context = page();
  const texts = Array.from({ length: 9000 }, (_, i) => `item ${i}`).sort((a, b) => a.length - b.length);
  // Only the first rows of "item" are looked for; "item 1" goes on from there.
  matches(context, texts, 'item', 10);
  const narrowed = matches(context, texts, 'item 1', 5000);
  context.previous = null;
  assert.deepEqual(narrowed, matches(context, texts, 'item 1', 5000));
  assert.equal(narrowed.length, texts.filter((text) => text.includes('1')).length);
});

test('the first rows are found without looking at every row', () => {
  const context = page();
  const texts = ['map', ...Array.from({ length: 50000 }, (_, i) => `map entry ${i}`)];
  context.searchTexts = texts;
  const found = context.find('map');
  assert.deepEqual(Array.from(context.firstRows(found, 3)), [0, 1, 2]);
  assert.equal(found.complete, false);
});

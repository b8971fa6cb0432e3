// Misspelled query words of the index page, without a browser.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { loadScripts } from './page-scripts.mjs';

const page = (texts) => {
  const context = loadScripts(['constants.js', 'folding.js', 'index-state.js', 'targets.js', 'ranking.js', 'matching.js', 'spelling.js'], { DOMParser: class {} });
  context.index.searchTexts = texts;
  context.index.ready = true; // the rows are ranked, and their words learned
  return context;
};

test('words within one edit, two from eight letters on, are near', () => {
  const { withinEdits } = page([]);
  const cases = [
    ['pathlib', 'pathlib', 0, true],
    ['pahtlib', 'pathlib', 1, true],   // neighbours swapped
    ['pathlb', 'pathlib', 1, true],    // a letter left out
    ['pathliib', 'pathlib', 1, true],  // one too many
    ['pethlib', 'pathlib', 1, true],   // one changed
    ['ptahlbi', 'pathlib', 1, false],
    ['pathlib', 'path', 1, false],
    ['itertols', 'itertools', 2, true],
    ['itretols', 'itertools', 2, true],
    ['iterxxols', 'itertools', 2, true],
    ['itxrxxols', 'itertools', 2, false],
    ['abc', 'cab', 1, false],
    ['ab', 'ba', 1, true],
    ['', 'a', 1, true],
    ['', 'ab', 1, false],
  ];
  for (const [a, b, most, near] of cases) {
    assert.equal(withinEdits(a, b, most), near, `${a} ${b} ${most}`);
    assert.equal(withinEdits(b, a, most), near, `${b} ${a} ${most}`);
  }
});

test('the near words of a query word, short words left alone', () => {
  const context = page(['pathlib module', 'path', 'paths', 'pathlibs', 'glob', 'itertools recipes', 'iterators',
    'item12 item13 itemx2 itm12 maps']);
  context.learnAllRows();
  const near = (word) => Array.from(context.nearWords(word)).sort();
  assert.deepEqual(near('pahtlib'), ['pathlib']);
  assert.deepEqual(near('pathlib'), ['pathlibs']);
  assert.deepEqual(near('itertols'), ['iterators', 'itertools']);
  assert.deepEqual(near('pth'), []);
  assert.deepEqual(near('map'), []);
  assert.deepEqual(near('item12'), ['itm12']);
  assert.deepEqual(near('nothing'), []);
});

test('rows with a near word for every word not matched itself, in row order', () => {
  const texts = ['pathlib', 'os path', 'pathlib path objects', 'pure pathlib paths', 'pathlab', 'the pathlib module',
    'glob pathlib', 'pathlab pathlib'];
  const context = page(texts);
  const near = (words) => {
    const found = context.nearMatches(words);
    return [Array.from(found.rows, (i) => texts[i]), Array.from(found.words).sort()];
  };
  assert.deepEqual(near(['pahtlib']), [['pathlib', 'pathlib path objects', 'pure pathlib paths', 'the pathlib module',
    'glob pathlib', 'pathlab pathlib'], ['pathlib']]);
  // One word exact, one near; rows holding both exact are not near matches.
  assert.deepEqual(near(['glob', 'pahtlib']), [['glob pathlib'], ['pathlib']]);
  assert.deepEqual(near(['module', 'pathlib']), [[], []]);
  assert.deepEqual(near(['pathlib']), [['pathlab'], ['pathlab']]);
  // "pathlab" is an exact match of nothing here and near "pathlib".
  assert.deepEqual(near(['pathlab']).map((list) => list.length), [5, 1]);
});

test('a word joined of several finds its near forms, one word of it changed', () => {
  const texts = ['std::vector', 'std::vector<bool>', 'vector', 'std::unique_ptr', 'stdx::vector', 'os.path.join'];
  const context = page(texts);
  const near = (words) => {
    const found = context.nearMatches(words);
    return [Array.from(found.rows, (i) => texts[i]), Array.from(found.words).sort()];
  };
  assert.deepEqual(near(['std::vectr']), [['std::vector', 'std::vector<bool>'], ['std::vector']]);
  assert.deepEqual(near(['std::unqiue_ptr']), [['std::unique_ptr'], ['std::unique_ptr']]);
  // Each word of it is near or not by its own length.
  assert.deepEqual(near(['os.pth.join']), [[], []]);
  assert.deepEqual(near(['os.path.jion']), [[], []]);
  assert.deepEqual(near(['os.path.joinn']), [['os.path.join'], ['os.path.join']]);
  assert.deepEqual(near(['os.patth.join']), [['os.path.join'], ['os.path.join']]);
  assert.deepEqual(near(['std::vectr', 'bool']), [['std::vector<bool>'], ['std::vector']]);
});

test('a query with few matches lists the near rows after every exact one', () => {
  const texts = ['pathlib', 'pahtlib typo', 'the pathlib module'];
  const context = page(texts);
  const found = context.find('pahtlib');
  assert.deepEqual(Array.from(context.firstRows(found, 10), (i) => texts[i]),
    ['pahtlib typo', 'pathlib', 'the pathlib module']);
  assert.equal(context.matchCount(found), 3);
  assert.deepEqual(Array.from(context.markedWords(found)), ['pahtlib', 'pathlib']);
  // Many exact matches: no near ones.
  const many = page([...Array.from({ length: 30 }, (_, i) => `pathlib ${i}`), 'pathlab']);
  const all = many.find('pathlib');
  assert.equal(many.firstRows(all, 100).length, 30);
  assert.equal(many.matchCount(all), 30);
});

// Targets of the index page's rows, without a browser.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { loadScripts } from './page-scripts.mjs';

test('relative paths lose the dot segments they can; other addresses stay as written', () => {
  const { collapsedPath } = loadScripts(['targets.js'], { document: {} });
  const cases = [
    ['html/g0/../../main.html', 'main.html'],
    ['html/g0/./a.html', 'html/g0/a.html'],
    ['ref\\..\\ref\\vec.htm', 'ref/vec.htm'],
    ['a/../../b.htm', '../b.htm'],
    ['../../b.htm', '../../b.htm'],
    ['../../usr/doc/x.html#a', '../../usr/doc/x.html#a'],
    ['../../a/./b.htm', '../../a/b.htm'],
    ['../a/../../b.htm', '../../b.htm'],
    ['../../a/..', '../..'],
    ['b.htm', 'b.htm'],
    ['http://x/../y.htm', 'http://x/../y.htm'],
    ['a/../b.htm?x=../c', 'a/../b.htm?x=../c'],
    ['/root/../b.htm', '/root/../b.htm'],
    ['a/./b/../c.htm', 'a/c.htm'],
    ['a\\b\\..\\c.htm', 'a/c.htm'],
    ['a/b/..', 'a'],
    ['a/..', ''],
    ['..', '..'],
    ['a.b/c.htm', 'a.b/c.htm'],
  ];
  for (const [address, collapsed] of cases) assert.equal(collapsedPath(address), collapsed, address);
});

test('the title part that at least half of the titles share, more than one, is said once', () => {
  const { sharedTitleParts } = loadScripts(['targets.js'], { document: {} });
  const cases = [
    ['exactly half', ['A \u2014 Manual', 'B \u2014 Manual', 'C', 'D'], ' \u2014 Manual'],
    ['fewer than half', ['A \u2014 Manual', 'B \u2014 Manual', 'C', 'D', 'E'], ''],
    ['one title alone', ['A \u2014 Manual'], ''],
  ];
  for (const [what, titles, suffix] of cases) assert.equal(sharedTitleParts(titles).suffix, suffix, what);
  assert.equal(sharedTitleParts(['libstdc++: vector', 'libstdc++: map', 'Intro']).prefix, 'libstdc++: ');
});

test('a title loses the shared parts, but keeps its text when nothing else is left', () => {
  const { withoutSharedParts } = loadScripts(['targets.js'], { document: {} });
  const shared = { prefix: 'libstdc++: ', suffix: ' \u2014 Manual' };
  const cases = [
    ['libstdc++: vector', 'vector'],
    ['vector \u2014 Manual', 'vector'],
    ['libstdc++: ', 'libstdc++: '],
    ['libstdc++:   ', 'libstdc++:   '],
    ['Other', 'Other'],
  ];
  for (const [title, shown] of cases) assert.equal(withoutSharedParts(title, shared), shown, title);
});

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
    ['b.htm', 'b.htm'],
    ['http://x/../y.htm', 'http://x/../y.htm'],
    ['a/../b.htm?x=../c', 'a/../b.htm?x=../c'],
    ['/root/../b.htm', '/root/../b.htm'],
  ];
  for (const [address, collapsed] of cases) assert.equal(collapsedPath(address), collapsed, address);
});

// The build of the shipped index page refuses what a Save's line copy would break.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { buildPage, copyProblems } from '../build-page.mjs';

const block = ['<script>', '//...here update...//', '//...end here update...//', '</script>'];

test('lines a Save would refuse or leave out are reported', () => {
  const cases = [
    [[], []],
    [['x'.repeat(2046)], []],
    [['é'.repeat(1023)], []],
    [['x'.repeat(2047)], ['line 1 is longer than 2046 bytes']],
    [['é'.repeat(1024)], ['line 1 is longer than 2046 bytes']],
    [[';(function () {})();'], ['line 1 begins with ";", which a Save leaves out']],
    [['  ;x'], []],
    [['a', ''], ['line 2 is empty, which a Save leaves out']],
  ];
  for (const [lines, problems] of cases) assert.deepEqual(copyProblems([...lines, ...block]), problems, lines[0]);
});

test('the update block stands once, start before end', () => {
  assert.deepEqual(copyProblems(['x']), ["the update block's marker lines are there 0 and 0 times, not once each"]);
  assert.deepEqual(copyProblems([...block, ...block]), ["the update block's marker lines are there 2 and 2 times, not once each"]);
  assert.deepEqual(copyProblems([block[2], block[1]]), ['the update block ends before it starts']);
});

test('the shipped sources build a page a Save copies whole', () => {
  assert.deepEqual(copyProblems(buildPage().replace(/\n$/, '').split('\n')), []);
});

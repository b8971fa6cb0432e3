// The index page's reader of the update block, without a browser: each line is carried
// out as the script would, or refused so that the block runs as the script it is.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { loadScripts } from './page-scripts.mjs';

const page = () => loadScripts(['block.js'], { DEFAULT_NAMES: { index: 'my_indexs', link: 'my_link',
  linkname: 'my_linkname', linktofiles: 'my_linkfiles', filenames: 'my_filenames' } });

test('each statement shape a Save writes is carried out; other lines are refused', () => {
  const cases = [
    // line, understood, name, value it leaves
    ['my_link[3] = "a.htm#x";', true, 'my_link', [undefined, undefined, undefined, 'a.htm#x']],
    ['my_indexs[0] = "say \\"hi\\" \\\\ \\u00e9\\x41\\n";', true, 'my_indexs', ['say "hi" \\ \u00e9A\n']],
    ['var my_linkfiles = "";', true, 'my_linkfiles', ''],
    // Line and paragraph separators are allowed in a string, as in JavaScript.
    ['my_indexs[1] = "one\u2028two\u2029";', true, 'my_indexs', [undefined, 'one\u2028two\u2029']],
    ["var my_linkfiles = 'a\u2028';", false, null, null],
    ['// a comment', true, null, null],
    ['', true, null, null],
    // Two statements on one line, or an unescaped quote: not a Save's line.
    ['my_link[1] = "a"; my_link[2] = "b";', false, null, null],
    ['my_link[1] = "a" + "b";', false, null, null],
    ['alert(1);', false, null, null],
    ['my_link[1] = \'a\';', false, null, null],
  ];
  for (const [line, understood, name, value] of cases) {
    const context = page();
    assert.equal(context.readLine(line), understood, line);
    // Arrays of the context are compared by their elements.
    const left = Array.isArray(value) ? Array.from(context[name]) : context[name];
    if (name) assert.deepEqual(left, value, line);
  }
});

test('appending lines join their texts', () => {
  const context = page();
  for (const line of ['var my_linkfiles = "";', "my_linkfiles += '<a href=\"a.htm\">a</a> - it\\'s<BR>';",
    "my_linkfiles += 'b';"]) assert.equal(context.readLine(line), true, line);
  assert.equal(context.my_linkfiles, '<a href="a.htm">a</a> - it\'s<BR>b');
});

test('the key lines name the arrays; the last element gives the number of entries', () => {
  const context = page();
  const block = ['//...here update...//', '//index=words', '//link=where', '//...name files in index...//',
    '//linkname=not_a_key_here', 'where[0] = "a";', 'where[1] = "b";', 'where[12] = "c";', ''].join('\n');
  const names = context.arrayNames(block);
  assert.deepEqual([names.index, names.link, names.linkname], ['words', 'where', 'my_linkname']);
  assert.equal(context.entryCount(block, 'where'), 13);
  assert.equal(context.entryCount(block, 'elsewhere'), 0);
});

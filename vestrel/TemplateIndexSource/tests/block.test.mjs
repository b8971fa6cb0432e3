// The index worker's reader of the update block, without a browser: each line is
// carried out as the script would, or passed over.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { loadScripts } from './page-scripts.mjs';

const page = () => loadScripts(['constants.js', 'block.js']);

test('each statement shape a Save writes is carried out; other lines are passed over', () => {
  const cases = [
    // line, understood, name, value it leaves
    ['my_link[0] = "a.htm#x";', true, 'my_link', ['a.htm#x']],
    // An element beyond those read: a Save writes each after the one before it.
    ['my_link[1] = "a.htm#x";', false, 'my_link', []],
    ['my_link[4000000000] = "a.htm#x";', false, 'my_link', []],
    ['my_indexs[0] = "say \\"hi\\" \\\\ \\u00e9\\x41\\n";', true, 'my_indexs', ['say "hi" \\ \u00e9A\n']],
    ['var my_linkfiles = "";', true, 'my_linkfiles', ''],
    // Line and paragraph separators are allowed in a string, as in JavaScript.
    ['my_indexs[0] = "one\u2028two\u2029";', true, 'my_indexs', ['one\u2028two\u2029']],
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
    const reader = context.blockReader();
    assert.equal(context.readLine(reader, line), understood, line);
    // Arrays of the context are compared by their elements.
    const left = Array.isArray(value) ? Array.from(reader.values[name]) : reader.values[name];
    if (name) assert.deepEqual(left, value, line);
  }
});

// A line of an entry broken by hand: the elements of the entries after it are still
// read, as they come after the longest array; one beyond every array is not.
test('a line broken by hand costs its own element only', () => {
  const context = page();
  const reader = context.blockReader();
  const lines = [
    ['my_link[0] = "a.htm";', true], ['my_linkname[0] = "a.htm - A', false], ['my_indexs[0] = "A";', true],
    ['my_link[1] = "b.htm";', true], ['my_linkname[1] = "a.htm - B";', true], ['my_indexs[1] = "B";', true],
    ['my_linkname[3] = "a.htm - D";', false],
  ];
  for (const [line, understood] of lines) assert.equal(context.readLine(reader, line), understood, line);
  assert.deepEqual(Array.from(reader.values.my_link), ['a.htm', 'b.htm']);
  assert.equal(reader.values.my_linkname.length, 2);
  assert.equal(reader.values.my_linkname[1], 'a.htm - B');
});

test('appending lines join their texts', () => {
  const context = page();
  const reader = context.blockReader();
  for (const line of ['var my_linkfiles = "";', "my_linkfiles += '<a href=\"a.htm\">a</a> - it\\'s<BR>';",
    "my_linkfiles += 'b';"]) assert.equal(context.readLine(reader, line), true, line);
  assert.equal(reader.values.my_linkfiles, '<a href="a.htm">a</a> - it\'s<BR>b');
});

test('the key lines before their end marker name the arrays; the defaults stand for the rest', () => {
  const context = page();
  const names = (lines) => {
    const reader = context.blockReader();
    for (const line of lines) context.readLine(reader, line);
    const named = context.arrayNames(reader);
    return [named.index, named.link, named.linkname];
  };
  const keys = ['//...here update...//', '//index=words', '//link=where\r'];
  assert.deepEqual(names([...keys, '//...name files in index...//', '//linkname=not_a_key_here']),
    ['words', 'where', 'my_linkname']);
  // A block whose key lines never end names nothing.
  assert.deepEqual(names(keys), ['my_indexs', 'my_link', 'my_linkname']);
});

// The element lines are read by hand; the regular expression of their shape, with the
// test every quote is escaped by, is what the reading must agree with, on lines made
// of the pieces that tell shapes apart.
test('element lines read by hand agree with their regular expression', () => {
  const context = page();
  const plainWhole = (value) => value.indexOf('"') < 0 || /^(?:[^"\\]|\\[\s\S])*$/.test(value);
  const plain = (line) => {
    const match = context.ELEMENT.exec(line);
    return match && plainWhole(match[3]) ? [match[1], Number(match[2]), match[3]] : null;
  };
  // Read with its name, and as a line of an array met before.
  const known = { prefix: 'my_link[', name: 'my_link' };
  const byHand = (line, array) => {
    const found = {};
    return context.readElement(line, found, array) && context.wholeValue(found.value, '"')
      ? [found.name, found.number, found.value] : null;
  };
  const pieces = ['a', 'b', 'c', 'x', 'y', 'Z', '_', '$', '9', ' ', 'é', '\u2028', '0',
    '[', ']', '=', '"', ';', '\\', '\\"', '] = "', '";'];
  let seed = 7;
  const random = (n) => (seed = (seed * 16807) % 2147483647) % n;
  const lines = ['a[1] = "";', 'a[1] = ";', 'a[] = "x";', '1a[2] = "x";', 'a[1]= "x";', 'a[1] = "x\\";',
    'a[01] = "x\\"y";', 'a[1] = "x";;', '[1] = "x";', 'a$_9[12] = "v" + "w";'];
  for (let i = 0; i < 20000; i++) {
    let line = random(2) ? 'my_link[' + random(1000) + '] = "' : '';
    for (let n = random(6); n > 0; n--) line += pieces[random(pieces.length)];
    if (random(2)) line += '";';
    lines.push(line);
  }
  let accepted = 0;
  for (const line of lines) {
    const expected = plain(line);
    if (expected) accepted++;
    assert.deepEqual(byHand(line), expected, line);
    if (line.startsWith(known.prefix)) assert.deepEqual(byHand(line, known), expected, line);
  }
  assert.ok(accepted > 1000, `${accepted} lines of the element shape`);
});

// Names, link texts and comments written to break out of the index page's script,
// built into an index page by the batch mode with the shipped template and settings
// and opened in headless Chromium: no script of theirs runs, and the page shows its
// contents. Those that the "//" lines could not hold safely are refused by the Save.
//
//   node hostile-names.test.mjs --vestrel EXE --template HTML --settings INI

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';

import { launchBrowser, watchedPage } from './browser.mjs';

const { values: args } = parseArgs({
  options: {
    vestrel: { type: 'string' },
    template: { type: 'string' },
    settings: { type: 'string' },
  },
});
for (const name of ['vestrel', 'template', 'settings']) {
  if (!args[name]) throw new Error(`--${name} is required`);
}

// Each payload, if it ran, would set window.ran to its number.
const run = (n) => `window.ran=${n}`;
const linkTexts = [
  `</script><script>${run(1)}</script>`,
  `<!--<script>${run(2)}//`,
  `x\u2028${run(3)}`,
  `<img src=x onerror=${run(4)}>`,
  `"; ${run(5)}; "`,
  `'; ${run(6)}; '`,
  'ends with a backslash \\',
];
// Page names and comments that the "//" lines hold as they stand.
const pages = [
  { file: 'q"uote.htm', comment: `'; ${run(7)}; '` },
  { file: 'a&b<i>c.htm', comment: `<img src=x onerror=${run(8)}>marked` },
  { file: "it's.htm", comment: 'back\\slash' },
];
// Names and comments that would end the script in a "//" line: refused.
const refused = [
  { file: 'plain.htm', comment: `</script><script>${run(9)}</script>`, holds: '"</script"' },
  { file: 'plain.htm', comment: '<!-- x', holds: '"<!--"' },
  { file: 'plain.htm', comment: `x\u2028${run(10)}`, holds: 'U+2028' },
  // A folder "x<" with a page "SCRIPT.htm" in it.
  { file: 'x</SCRIPT.htm', holds: '"</script"' },
  { file: 'y\u2029.htm', holds: 'U+2029' },
];

const work = mkdtempSync(join(tmpdir(), 'vestrel-hostile-'));
let browser;
let page;
const pageErrors = [];
const dialogs = [];

function vestrel(output, list) {
  const command = ['--new', output, '--template', args.template, '--settings', args.settings];
  for (const { file, comment } of list) {
    command.push(join(work, file));
    if (comment !== undefined) command.push('--mark', comment);
  }
  return spawnSync(args.vestrel, command, { encoding: 'utf8', timeout: 60000 });
}

before(async () => {
  const links = linkTexts.map((text, i) => `<p><a href="t${i}.htm">Hostile${i} ${text}</a></p>`)
    .join('\n');
  for (const { file } of [...pages, ...refused]) {
    mkdirSync(dirname(join(work, file)), { recursive: true });
    writeFileSync(join(work, file), `<html><body>\n${links}\n</body></html>\n`);
  }
  mkdirSync(join(work, 'out'));
  browser = await launchBrowser();
  page = await watchedPage(browser, pageErrors, dialogs);
});

after(async () => {
  await browser?.close();
  rmSync(work, { recursive: true, force: true });
});

test('hostile link texts, names and comments show as text and run nothing', async () => {
  const index = join(work, 'index.html');
  const saved = vestrel(index, pages);
  assert.equal(saved.stderr, '');
  assert.equal(saved.status, 0);
  await page.goto(pathToFileURL(index).href);
  await page.waitForSelector('main:not([aria-busy])');
  const marked = await page.$$eval('#contents li', (items) => items.map((item) => [
    item.querySelector('a').textContent, item.querySelector('a').getAttribute('href'),
    item.querySelector('.comment')?.textContent ?? '']));
  assert.deepEqual(marked.map(([name, href]) => [name, decodeURIComponent(href)]),
    pages.map(({ file }) => [file, `file://${join(work, file)}`]));
  assert.equal(marked[2][2], 'back\\slash');
  for (let i = 0; i < linkTexts.length; i++) {
    await page.fill('#search', '');
    await page.focus('#search');
    await page.keyboard.type(`hostile${i}`);
    await page.waitForSelector('#results:not([aria-busy])', { state: 'attached' });
    const shown = await page.$$eval('#results li .text', (items) => items.map((item) => item.textContent));
    assert.ok(shown.length > 0 && shown.every((text) => text.startsWith(`Hostile${i}`)),
      `the link "${linkTexts[i]}" is found: ${JSON.stringify(shown)}`);
  }
  assert.equal(await page.evaluate(() => window.ran), undefined, 'a payload ran');
  assert.deepEqual(dialogs, []);
  assert.deepEqual(pageErrors, []);
});

test('names and comments that would end the script are refused before anything is written', () => {
  for (const { file, comment, holds } of refused) {
    const index = join(work, 'out', 'refused.html');
    const saved = vestrel(index, [{ file, comment }]);
    assert.equal(saved.status, 1, file);
    assert.equal(saved.stderr,
      `vestrel: Error write !!!: the page ${join(work, file)}: its ${comment === undefined ? 'name' : 'comment'} holds ${holds}\n`);
    assert.equal(existsSync(index), false);
  }
});

// An index edited by hand: elements far beyond those before them, and lines a Save
// never writes, are passed over; the page reads the rest at once and says how many.
test('lines of a hand-edited block that a Save does not write are passed over and counted', async () => {
  const index = join(work, 'edited.html');
  assert.equal(vestrel(index, pages).status, 0);
  const edited = readFileSync(index, 'utf8').replace('//...end here update...//',
    ['my_indexs[4000000000] = "far";', 'my_link[4000000000] = "far";',
      'my_linkname[4000000000] = "far";', 'my_link[1] = "cut', 'alert(1);',
      '//...end here update...//'].join('\n'));
  writeFileSync(index, edited);
  pageErrors.length = 0;
  await page.goto(pathToFileURL(index).href);
  await page.waitForSelector('main:not([aria-busy])', { timeout: 10000 });
  assert.match(await page.textContent('#summary'),
    /^3 pages, \d+ entries to search\. 5 lines of the index were passed over: they are not lines Vestrel writes\.$/);
  await page.focus('#search');
  await page.keyboard.type('hostile1');
  await page.waitForSelector('#results li .text');
  assert.deepEqual(dialogs, []);
  assert.deepEqual(pageErrors, []);
});

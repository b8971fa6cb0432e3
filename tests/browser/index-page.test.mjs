// Vestrel's shipped index page in headless Chromium. Builds the index of the example
// help pages with the batch mode, opens it from disk (file://, no server) and uses it
// as a reader would: types into the search, opens results with the mouse and the
// keyboard, reads the list of marked pages. Texts from the pages hold entities,
// markup and script-like labels on purpose; they must show as text and run nothing.
//
//   node index-page.test.mjs --vestrel EXE --template HTML --examples DIR --settings INI

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';

let chromium;
try {
  ({ chromium } = await import('playwright-core'));
} catch {
  console.error('playwright-core is missing: run scripts/setup --tests (npm ci in tests/browser).');
  process.exit(1);
}

const { values: args } = parseArgs({
  options: {
    vestrel: { type: 'string' },
    template: { type: 'string' },
    examples: { type: 'string' },
    settings: { type: 'string' },
  },
});
for (const name of ['vestrel', 'template', 'examples', 'settings']) {
  if (!args[name]) throw new Error(`--${name} is required`);
}

const work = mkdtempSync(join(tmpdir(), 'vestrel-index-page-'));
const help = join(work, 'help');
const indexUrl = pathToFileURL(join(help, 'index.html')).href;
const helpUrl = pathToFileURL(help).href + '/';

// The pages in the order of the index, with the comment of those marked Index.
const pages = [
  ['intro.htm', 'Start here'],
  ["whatsnew.html", "What's new in version 2"],
  ['classes/TShape.htm'],
  ['classes/TCircle.htm'],
  ['classes/TPolygon.htm'],
  ['classes/members/Area.htm'],
  ['classes/members/Radius.htm'],
  ['guides/drawing.htm', 'Drawing & printing, step by step'],
  ['guides/advanced/escaping.htm', '<img src=x onerror=alert(1)>Special characters'],
];

let browser;
let page;
// Everything that would show that a text ran as code or broke the page's script.
const pageErrors = [];
const dialogs = [];

before(async () => {
  cpSync(args.examples, help, { recursive: true });
  const command = ['--new', join(help, 'index.html'), '--template', args.template,
    '--settings', args.settings];
  for (const [file, comment] of pages) {
    command.push(join(help, file));
    if (comment !== undefined) command.push('--mark', comment);
  }
  const run = spawnSync(args.vestrel, command, { encoding: 'utf8', timeout: 60000 });
  assert.equal(run.error, undefined, `vestrel did not run: ${run.error}`);
  assert.equal(run.stderr, '', 'vestrel printed a message');
  assert.equal(run.status, 0, 'vestrel exit status');

  browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  page = await browser.newPage();
  page.on('pageerror', (error) => pageErrors.push(error.message));
  page.on('dialog', (dialog) => {
    dialogs.push(dialog.message());
    dialog.dismiss();
  });
  await page.goto(indexUrl);
});

after(async () => {
  await browser?.close();
  rmSync(work, { recursive: true, force: true });
});

async function search(query) {
  if (page.url() !== indexUrl) await page.goto(indexUrl);
  await page.fill('#search', '');
  await page.focus('#search');
  await page.keyboard.type(query);
  return results();
}

function results() {
  return page.$$eval('#results li a', (links) =>
    links.map((link) => ({ text: link.textContent, href: link.href })));
}

// Clicks the result whose text is `text` (it is made of several spans).
async function clickResult(text) {
  const position = (await results()).findIndex((result) => result.text === text);
  assert.notEqual(position, -1, `no result "${text}"`);
  await page.locator('#results a').nth(position).click();
}

const texts = (list) => list.map((result) => result.text).sort();

test('the page opens with the search box focused and no results', async () => {
  assert.equal(await page.evaluate(() => document.activeElement.id), 'search');
  assert.deepEqual(await results(), []);
});

test('typing lists the links whose index text holds every word, in any case', async () => {
  const circle = [
    "escaping.htm - It's a circle's radius",
    'Area.htm - TCircle',
    'File - TCircle.htm',
    'Radius.htm - TCircle',
    'TCircle.htm - Drawing circles & arcs',
    'TShape.htm - TCircle',
    'drawing.htm - Circles',
    'intro.htm - TCircle',
    'whatsnew.html - TCircle.Area is exact',
  ].sort();
  const cases = [
    ['circle', circle],
    ['CiRcLe', circle],
    // A page is indexed under its title.
    ['radius property', ['Area.htm - Radius property', 'File - Radius.htm',
      'TCircle.htm - Radius property']],
    ['property  RADIUS', ['Area.htm - Radius property', 'File - Radius.htm',
      'TCircle.htm - Radius property']],
    // Entities are searched and shown decoded.
    ['&', ['File - drawing.htm', 'TCircle.htm - Drawing circles & arcs',
      'escaping.htm - Drawing & printing',
      'escaping.htm - Shapes & colours', 'intro.htm - Drawing & printing']],
    ['zebra', []],
  ];
  for (const [query, expected] of cases) {
    assert.deepEqual(texts(await search(query)), [...expected].sort(), `query "${query}"`);
  }
  assert.match(await page.textContent('#status'), /Nothing found for .zebra./);
});

test('each result links to its target, resolved from the index folder', async () => {
  const cases = [
    ['back to the start', 'TShape.htm - Back to the start', `${helpUrl}intro.htm`],
    ['back to the start', 'Area.htm - Back to the start', `${helpUrl}intro.htm`],
    ['radius', 'TCircle.htm - Radius', `${helpUrl}classes/TCircle.htm#radius`],
    ['two folders', 'escaping.htm - TShape, two folders up', `${helpUrl}classes/TShape.htm`],
    ['project home', 'whatsnew.html - Project home page', 'http://shapes.example.org/'],
    ['sample files', 'drawing.htm - Sample files', 'ftp://ftp.example.org/pub/shapes/samples/'],
    // Listed, but no link: a script address must not run from the index.
    ['print this', 'intro.htm - Print this page', ''],
  ];
  for (const [query, text, href] of cases) {
    const found = (await search(query)).filter((result) => result.text === text);
    assert.deepEqual(found, [{ text, href }], `result "${text}"`);
  }
});

test('clicking a result opens its page', async () => {
  await search('tcircle');
  await Promise.all([
    page.waitForURL(`${helpUrl}classes/TCircle.htm`),
    clickResult('intro.htm - TCircle'),
  ]);
  assert.equal(await page.title(), 'TCircle');
});

test('arrow keys choose a result and Enter opens it; Escape clears the search', async () => {
  await search('example');
  const selected = () => page.$$eval('#results li[aria-selected="true"] a',
    (links) => links.map((link) => link.textContent));
  assert.deepEqual(await selected(), ['Area.htm - Example']);
  await page.keyboard.press('ArrowDown');
  assert.deepEqual(await selected(), ['escaping.htm - The <b>Bold</b> example']);
  await page.keyboard.press('ArrowDown');
  assert.deepEqual(await selected(), ['Area.htm - Example'], 'ArrowDown wraps to the first');
  await page.keyboard.press('ArrowUp');
  await Promise.all([
    page.waitForURL(`${helpUrl}guides/advanced/escaping.htm#markup`),
    page.keyboard.press('Enter'),
  ]);

  await search('example');
  await page.keyboard.press('Escape');
  assert.equal(await page.inputValue('#search'), '');
  assert.deepEqual(await results(), []);
});

test('the pages marked Index are listed with their comments', async () => {
  if (page.url() !== indexUrl) await page.goto(indexUrl);
  const marked = await page.$$eval('#contents li', (items) => items.map((item) => ({
    name: item.querySelector('a').textContent,
    href: item.querySelector('a').href,
    comment: item.querySelector('.comment')?.textContent,
  })));
  assert.deepEqual(marked, [
    { name: 'intro.htm', href: `${helpUrl}intro.htm`, comment: 'Start here' },
    { name: 'whatsnew.html', href: `${helpUrl}whatsnew.html`, comment: "What's new in version 2" },
    { name: 'drawing.htm', href: `${helpUrl}guides/drawing.htm`,
      comment: 'Drawing & printing, step by step' },
    // The comment's markup is dropped, not run: only its text is kept.
    { name: 'escaping.htm', href: `${helpUrl}guides/advanced/escaping.htm`,
      comment: 'Special characters' },
  ]);
  await Promise.all([
    page.waitForURL(`${helpUrl}whatsnew.html`),
    page.click('#contents a:text-is("whatsnew.html")'),
  ]);
});

test('markup, quotes and backslashes in link texts show as text and run nothing', async () => {
  const cases = [
    ['unsafe', ['escaping.htm - Unsafe <img src=x onerror=alert(1)> text']],
    // Written as tags in the page: the page shows their text, and so does the index.
    ['bold', ['escaping.htm - Bold and italic words', 'escaping.htm - The <b>Bold</b> example']],
    ['hello', ['escaping.htm - Say "hello"', "escaping.htm - Write 'Hello' in quotes"]],
    ['c:\\shapes', ['escaping.htm - Install to C:\\Shapes\\']],
  ];
  for (const [query, expected] of cases) {
    assert.deepEqual(texts(await search(query)), expected, `query "${query}"`);
  }
  await search('unsafe');
  // Only the page's own elements: nothing was made from a text.
  assert.deepEqual(await page.$$eval('#results *, #contents *', (nodes) =>
    [...new Set(nodes.map((node) => node.tagName.toLowerCase()))].sort()),
  ['a', 'li', 'mark', 'span']);
  assert.equal(await page.locator('img').count(), 0);
  await page.waitForTimeout(200);
  assert.deepEqual(dialogs, []);
  assert.deepEqual(pageErrors, []);
});

test('the template opened before any Save shows an empty index', async () => {
  const errors = [];
  const empty = await browser.newPage();
  empty.on('pageerror', (error) => errors.push(error.message));
  await empty.goto(pathToFileURL(args.template).href);
  await empty.keyboard.type('a');
  assert.equal(await empty.locator('#results li').count(), 0);
  assert.match(await empty.textContent('#summary'), /empty/);
  assert.deepEqual(errors, []);
  await empty.close();
});

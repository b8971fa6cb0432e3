// Vestrel's shipped index page in headless Chromium. Builds the index of the example
// help pages with the batch mode, opens it from disk (file://, no server) and uses it
// as a reader would: types into the search, opens results with the mouse and the
// keyboard, reads the list of marked pages. Texts from the pages hold entities,
// markup and script-like labels on purpose; they must show as text and run nothing.
// Folding, titles, ranking and loading are shown on index files that index-fixture.mjs
// writes from a description of pages and links.
//
//   node index-page.test.mjs --vestrel EXE --template HTML --examples DIR --settings INI

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';
import { launchBrowser, watchedPage } from './browser.mjs';
import { blockInHead, writeIndex } from './index-fixture.mjs';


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

const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const work = mkdtempSync(join(tmpdir(), 'vestrel-index-page-'));
const help = join(work, 'help');
const fixtures = join(work, 'fixtures');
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

// The example help is indexed as a Save without the keys of places and summaries writes
// it, the index most tests describe; a test of its own indexes it with the shipped settings.
const settingsBefore = join(work, 'setfind-before.ini');
writeFileSync(settingsBefore, readFileSync(args.settings, 'utf8').replace(/^(places|summaries)=1$/gm, ''));

function buildIndex(output, template, settings = settingsBefore) {
  const command = ['--new', output, '--template', template, '--settings', settings];
  for (const [file, comment] of pages) {
    command.push(join(help, file));
    if (comment !== undefined) command.push('--mark', comment);
  }
  const run = spawnSync(args.vestrel, command, { encoding: 'utf8', timeout: 60000 });
  assert.equal(run.error, undefined, `vestrel did not run: ${run.error}`);
  assert.equal(run.stderr, '', 'vestrel printed a message');
  assert.equal(run.status, 0, 'vestrel exit status');
}

before(async () => {
  cpSync(args.examples, help, { recursive: true });
  mkdirSync(fixtures);
  buildIndex(join(help, 'index.html'), args.template);
  // A user's template that keeps the update block in an ordinary script in the head.
  const headTemplate = join(work, 'head-template.html');
  writeFileSync(headTemplate, blockInHead(args.template));
  buildIndex(join(help, 'head.html'), headTemplate);

  browser = await launchBrowser();
  page = await watchedPage(browser, pageErrors, dialogs);
  await page.goto(indexUrl);
});

after(async () => {
  await browser?.close();
  rmSync(work, { recursive: true, force: true });
});

async function ready(on = page) {
  await on.waitForSelector('main:not([aria-busy])');
}

// The index that `page` searches: a test that follows a link comes back to it.
let opened = indexUrl;

async function open(url, on = page) {
  if (on === page) opened = url;
  await on.goto(url);
  await ready(on);
}

async function search(query, on = page) {
  if (on === page && page.url() !== opened) await open(opened);
  await on.fill('#search', '');
  await on.focus('#search');
  await on.keyboard.type(query);
  return rows(on);
}

// The rows as a reader sees them, once all are drawn: the link text, the title of the
// page it leads to (when that says more), where it was found, and the address it opens.
async function rows(on = page) {
  await on.waitForSelector('#results:not([aria-busy])', { state: 'attached' });
  return on.$$eval('#results > li', (items) => items.map((item) => ({
    text: item.querySelector('.text').textContent,
    title: item.querySelector('.title')?.textContent ?? '',
    where: item.querySelector('.where')?.textContent ?? '',
    href: item.querySelector('a')?.href ?? '',
  })));
}

// Opens "All pages"; its list is made by the details' toggle event, which comes after
// the click, in a task of its own.
async function openAllPages(on = page) {
  await on.click('#all-pages-title');
  await on.waitForSelector('#pages li', { state: 'attached' });
}

const shown = (list) => list.map(({ text, title, where }) => [text, title, where]);
const sorted = (list) => shown(list).sort((a, b) => a.join('|').localeCompare(b.join('|')));

test('the page opens with the search box focused and no results', async () => {
  await open(indexUrl);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'search');
  assert.deepEqual(await rows(), []);
  assert.equal(await page.textContent('#summary'), '9 pages, 73 entries to search.');
});

test('typing lists one row per place whose index text holds every word, in any case', async () => {
  const circle = [
    ['Circles', 'TCircle', 'found on Drawing & printing'],
    ['Drawing circles & arcs', 'Drawing & printing', 'found on TCircle'],
    ["It's a circle's radius", 'Special characters in texts', 'found on Special characters in texts'],
    // The page TCircle.htm is indexed under its title, TCircle: one row with the
    // links of that text to it.
    ['TCircle', '', 'found on 4 pages'],
    ['TCircle.Area is exact', 'TCircle', "found on What's new in version 2"],
  ];
  const radius = [['Radius property', '', 'found on 2 pages']];
  const cases = [
    ['circle', circle],
    ['CiRcLe', circle],
    ['radius property', radius],
    ['property  RADIUS', radius],
    // Entities are searched and shown decoded; the two links to the drawing guide
    // with the same text are one row.
    ['&', [['Drawing & printing', '', 'found on 2 pages'],
      ['Drawing circles & arcs', 'Drawing & printing', 'found on TCircle'],
      ['Shapes & colours', 'Special characters in texts', 'found on Special characters in texts']]],
    ['zebra', []],
  ];
  for (const [query, expected] of cases) {
    assert.deepEqual(sorted(await search(query)), sorted(expected.map(([text, title, where]) =>
      ({ text, title, where }))), `query "${query}"`);
  }
  assert.equal(await page.textContent('#status'), 'Nothing found for \u201czebra\u201d.');
  await search('circle');
  assert.equal(await page.textContent('#status'), '5 results for \u201ccircle\u201d.');
});

test('each result links to its target, resolved from the index folder, anchor kept', async () => {
  const cases = [
    ['back to the start', 'Back to the start', `${helpUrl}intro.htm`],
    ['radius', 'Radius', `${helpUrl}classes/TCircle.htm#radius`],
    ['two folders', 'TShape, two folders up', `${helpUrl}classes/TShape.htm`],
    ['project home', 'Project home page', 'http://shapes.example.org/'],
    ['sample files', 'Sample files', 'ftp://ftp.example.org/pub/shapes/samples/'],
    // Listed, but no link: a script address must not run from the index.
    ['print this', 'Print this page', ''],
  ];
  for (const [query, text, href] of cases) {
    const found = (await search(query)).filter((row) => row.text === text);
    assert.deepEqual(found.map((row) => row.href), [href], `result "${text}"`);
  }
});

test('clicking a result opens its page', async () => {
  await search('tcircle');
  await Promise.all([
    page.waitForURL(`${helpUrl}classes/TCircle.htm`),
    page.click('#results li:has-text("found on 4 pages") a'),
  ]);
  assert.equal(await page.title(), 'TCircle');
});

test('arrow keys move between the box and the results, Enter opens, Escape goes back and clears', async () => {
  await search('example');
  const focused = () => page.evaluate(() => {
    const active = document.activeElement;
    return active.id === 'search' ? '#search' : active.querySelector('.text')?.textContent;
  });
  const steps = [
    ['ArrowDown', 'Example'],
    ['ArrowDown', 'The <b>Bold</b> example'],
    ['ArrowDown', 'The <b>Bold</b> example'], // the last row keeps the focus
    ['ArrowUp', 'Example'],
    ['ArrowUp', '#search'],
    ['ArrowDown', 'Example'],
    ['Escape', '#search'],
  ];
  for (const [key, expected] of steps) {
    await page.keyboard.press(key);
    assert.equal(await focused(), expected, `after ${key}`);
  }
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  // A focused row is drawn with a visible outline.
  assert.notEqual(await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle), 'none');
  await Promise.all([
    page.waitForURL(`${helpUrl}guides/advanced/escaping.htm#markup`),
    page.keyboard.press('Enter'),
  ]);

  // Enter in the box opens the first result.
  await search('example');
  await Promise.all([
    page.waitForURL(`${helpUrl}classes/members/Area.htm#example`),
    page.keyboard.press('Enter'),
  ]);

  await search('example');
  await page.keyboard.press('Escape');
  assert.equal(await page.inputValue('#search'), '');
  assert.deepEqual(await rows(), []);
  // "/" brings the focus back to the box from anywhere else.
  await page.focus('#all-pages-title');
  await page.keyboard.press('/');
  assert.equal(await focused(), '#search');
});

test('the pages marked Index are listed by their titles, with their file names and comments', async () => {
  await open(indexUrl);
  const marked = await page.$$eval('#contents li', (items) => items.map((item) => ({
    title: item.querySelector('.page-title').textContent,
    file: item.querySelector('.file')?.textContent,
    href: item.querySelector('a').href,
    comment: item.querySelector('.comment')?.textContent,
  })));
  assert.deepEqual(marked, [
    { title: 'Shapes library', file: 'intro.htm', href: `${helpUrl}intro.htm`, comment: 'Start here' },
    { title: "What's new in version 2", file: 'whatsnew.html', href: `${helpUrl}whatsnew.html`,
      comment: "What's new in version 2" },
    { title: 'Drawing & printing', file: 'drawing.htm', href: `${helpUrl}guides/drawing.htm`,
      comment: 'Drawing & printing, step by step' },
    // The comment's markup is dropped, not run: only its text is kept.
    { title: 'Special characters in texts', file: 'escaping.htm',
      href: `${helpUrl}guides/advanced/escaping.htm`, comment: 'Special characters' },
  ]);
  await Promise.all([
    page.waitForURL(`${helpUrl}whatsnew.html`),
    page.click('#contents a:has-text("whatsnew.html")'),
  ]);
});

test('markup, quotes and backslashes in link texts show as text and run nothing', async () => {
  const cases = [
    // The second is the heading of that section, an entry of its own.
    ['unsafe', ['Unsafe <img src=x onerror=alert(1)> text', 'Unsafe texts']],
    // Written as tags in the page: the page shows their text, and so does the index.
    ['bold', ['Bold and italic words', 'The <b>Bold</b> example']],
    ['hello', ['Say "hello"', "Write 'Hello' in quotes"]],
    ['c:\\shapes', ['Install to C:\\Shapes\\']],
  ];
  for (const [query, expected] of cases) {
    assert.deepEqual((await search(query)).map((row) => row.text).sort(), expected, `query "${query}"`);
  }
  await search('unsafe');
  // Only the page's own elements: nothing was made from a text.
  assert.deepEqual(await page.$$eval('#results *, #contents *', (nodes) =>
    [...new Set(nodes.map((node) => node.tagName.toLowerCase()))].sort()),
  ['a', 'li', 'mark', 'span']);
  assert.equal(await page.locator('img').count(), 0);
  // Whatever a text could have started would have run by the frame after the results.
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done))));
  assert.deepEqual(dialogs, []);
  assert.deepEqual(pageErrors, []);
});

test('the template opened before any Save shows an empty index', async () => {
  const errors = [];
  const empty = await browser.newPage();
  empty.on('pageerror', (error) => errors.push(error.message));
  await open(pathToFileURL(args.template).href, empty);
  await empty.keyboard.type('a');
  assert.equal(await empty.locator('#results li').count(), 0);
  assert.match(await empty.textContent('#summary'), /empty/);
  assert.deepEqual(errors, []);
  await empty.close();
});

test('a template that keeps the update block in the head gives the same search', async () => {
  const inHead = await browser.newPage();
  await open(pathToFileURL(join(help, 'head.html')).href, inHead);
  for (const query of ['circle', 'radius property', 'zebra']) {
    assert.deepEqual(shown(await search(query, inHead)), shown(await search(query)), `query "${query}"`);
  }
  await inHead.close();
});

test('a browser that gives the page no worker gets the same search, the contents and all pages', async () => {
  await open(indexUrl);
  await openAllPages();
  const contents = await page.textContent('#contents');
  const allPages = await page.textContent('#pages');
  const noWorker = await browser.newPage();
  await noWorker.addInitScript(() => { delete window.Worker; });
  const failing = await browser.newPage();
  // A worker that fails as it starts: the page starts again without it.
  await failing.addInitScript(() => {
    window.Worker = class { constructor() { setTimeout(() => this.onerror?.(new Event('error'))); } postMessage() {} terminate() {} };
  });
  for (const other of [noWorker, failing]) {
    await open(indexUrl, other);
    for (const query of ['circle', '&', 'radus']) {
      assert.deepEqual(shown(await search(query, other)), shown(await search(query)), `query "${query}"`);
    }
    assert.equal(await other.textContent('#contents'), contents);
    await openAllPages(other);
    assert.equal(await other.textContent('#pages'), allPages);
    await other.close();
  }
});

test('axe finds no violation in light and dark, with results, all pages and marked pages', async () => {
  for (const colorScheme of ['light', 'dark']) {
    const checked = await browser.newPage({ colorScheme });
    await open(indexUrl, checked);
    await search('circle', checked);
    await openAllPages(checked);
    await checked.keyboard.press('Tab'); // a focused row in the list
    await checked.addScriptTag({ path: axePath });
    const { violations } = await checked.evaluate(() => window.axe.run(document));
    assert.deepEqual(violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`), [],
      `${colorScheme} mode`);
    await checked.close();
  }
});

// ---- Behaviours shown on index files written by the fixture ------------------------

// Every link of `page` in the fixtures goes from the page to a target relative to the
// index folder, as Save writes them.
async function fixture(name, pages, extra = [], options = {}) {
  const path = join(fixtures, `${name}.html`);
  writeIndex(path, args.template, pages, extra, options);
  await open(pathToFileURL(path).href);
}

test('links with the same target and text are one row; targets that are not pages are left out', async () => {
  await fixture('fold', [
    { name: 'a.htm', links: [['c.htm', 'Vacuum'], ['c.htm#x', 'Vacuum'], ['c.htm', 'Vacuum cleaner'],
      ['style.css', 'Vacuum style'], ['img/logo.PNG', 'Vacuum logo'], ['fonts/f.woff2', 'Vacuum font'],
      ['app.js', 'Vacuum script'], ['style.css?v=2#top', 'Vacuum sheet'],
      // A page whose anchor looks like an image is a page.
      ['d.htm#shot.png', 'Vacuum shot']] },
    { name: 'b.htm', links: [['c.htm', 'Vacuum'], ['c.htm', 'Vacuum']] },
    { name: 'c.htm', links: [['c.htm#top', 'Top']] },
    { name: 'd.htm', links: [['c.htm', 'Vacuum']] },
  ]);
  const found = await search('vacuum');
  assert.deepEqual(found.map(({ text, where, href }) => [text, where, href.slice(href.lastIndexOf('/') + 1)]), [
    ['Vacuum', 'found on 3 pages', 'c.htm'],
    ['Vacuum', 'found on a.htm', 'c.htm#x'],
    ['Vacuum shot', 'found on a.htm', 'd.htm#shot.png'],
    ['Vacuum cleaner', 'found on a.htm', 'c.htm'],
  ]);
  assert.equal(await page.textContent('#status'), '4 results for \u201cvacuum\u201d.');
});

test('pages are called by their own title, else by the text that most often leads to them, else by their file name', async () => {
  await fixture('titles', [
    // Its own entry carries a title.
    { name: 'guide/intro.htm', title: 'Getting started',
      links: [['ref/vec.htm', 'std::vector'], ['ref/vec.htm#push', 'std::vector'], ['ref/map.htm', 'Vector']] },
    // Links within a page do not name it: "Top" is not its title.
    { name: 'ref/vec.htm', links: [['ref/vec.htm#top', 'Top'], ['ref/vec.htm#top', 'Top'],
      ['ref/vec.htm#top', 'Top'], ['ref/vec.htm#top', 'Top'], ['ref/map.htm', 'Maps']] },
    // Written from its own folder, as Save writes a link to "../ref/vec.htm": the same
    // page, and the same row as intro's link with that text.
    { name: 'ref/map.htm', links: [['ref/../ref/vec.htm', 'std::vector'], ['ref\\..\\ref\\vec.htm', 'std::vector'],
      ['ref/vec.htm', 'Vector'], ['ref/vec.htm', 'Vector'], ['ref/vec.htm', 'Vector']] },
    { name: 'ref/lonely.htm', links: [['ref/map.htm', 'Maps'], ['guide/intro.htm', 'Start']] },
  ]);
  const cases = [
    ['top', [['Top', 'std::vector', 'found on std::vector']]],
    ['start', [['Start', 'Getting started', 'found on lonely.htm'],
      ['Getting started', '', 'Page \u00b7 guide/intro.htm']]],
    ['maps', [['Maps', '', 'found on 2 pages']]],
    ['vector', [
      // Both exact; the page of std::vector has more links than Maps.
      ['Vector', 'std::vector', 'found on Maps'],
      ['Vector', 'Maps', 'found on Getting started'],
      ['std::vector', '', 'found on 2 pages'],
      ['std::vector', '', 'found on Getting started'],
    ]],
  ];
  for (const [query, expected] of cases) {
    assert.deepEqual(shown(await search(query)), expected, `query "${query}"`);
  }

  await page.fill('#search', '');
  await openAllPages();
  const listed = () => page.$$eval('#pages li:not([hidden])', (items) =>
    items.map((item) => [item.querySelector('.page-title').textContent, item.querySelector('.file').textContent]));
  assert.deepEqual(await listed(), [
    ['Getting started', 'guide/intro.htm'],
    ['std::vector', 'ref/vec.htm'],
    ['Maps', 'ref/map.htm'],
    ['lonely.htm', 'ref/lonely.htm'],
  ]);
  // The box filters the list by title and path too, once the worker has answered the
  // query: the list follows the answer, not the key.
  await page.fill('#search', 'ref vec');
  await rows();
  assert.deepEqual(await listed(), [['std::vector', 'ref/vec.htm']]);
  assert.equal(await page.textContent('#all-pages-title'), 'All pages (1 of 4)');
});

test('exact matches come first, then word starts, then any place; shorter and more linked first', async () => {
  const link = (text, target) => [target, text];
  await fixture('ranking', [
    { name: 'r.htm', links: [
      link('subvectors of a', 'p1.htm'), link('bitvector', 'p2.htm'), link('the vector class', 'p3.htm'),
      link('vector push', 'p4.htm'), link('std::vector', 'p5.htm'), link('vectorize', 'p6.htm'),
      link('vector', 'p7.htm'), link('Vector', 'p8.htm'),
      // More links to p8 and p5 than to their rivals of the same length.
      link('Eight', 'p8.htm'), link('Five', 'p5.htm'), link('Five again', 'p5.htm')] },
  ]);
  assert.deepEqual((await search('vector')).map((row) => row.text), ['Vector', 'vector', 'vectorize',
    'std::vector', 'vector push', 'the vector class', 'bitvector', 'subvectors of a']);
  // Narrowing from the previous query keeps the order.
  await page.keyboard.type(' p');
  assert.deepEqual((await rows()).map((row) => row.text), ['vector push']);
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Backspace');
  assert.equal((await rows()).length, 8);
});

test('queries match words in any order, without regard to case or accents', async () => {
  await fixture('accents', [
    { name: 'a.htm', links: [['e.htm', 'École normale'], ['r.htm', 'Résumé of the ZONE'],
      ['z.htm', 'zone élève'], ['n.htm', 'Naïve sort'], ['b.htm', 'naive bayes']] },
  ]);
  const cases = [
    ['ecole', ['École normale']],
    ['ÉCOLE', ['École normale']],
    ['resume zone', ['Résumé of the ZONE']],
    ['zone résumé', ['Résumé of the ZONE']],
    ['eleve zone', ['zone élève']],
    ['naive', ['Naïve sort', 'naive bayes']],
    ['zone', ['zone élève', 'Résumé of the ZONE']],
    ['normale ecole x', []],
  ];
  for (const [query, expected] of cases) {
    assert.deepEqual((await search(query)).map((row) => row.text), expected, `query "${query}"`);
  }
  await search('resume');
  assert.deepEqual(await page.$$eval('#results mark', (marks) => marks.map((mark) => mark.textContent)), ['Résumé']);
});

test('at most 200 rows are drawn; "show more" draws the next ones, by mouse or keyboard', async () => {
  const links = Array.from({ length: 450 }, (_, i) => [`t${i}.htm`, `Item ${String(i + 1).padStart(3, '0')}`]);
  await fixture('many', [{ name: 'list.htm', links }]);
  // A screenful is drawn with the answer to the key, the rest of the 200 after the frame.
  const typed = (query) => page.evaluate((query) => new Promise((done) => {
    const list = document.getElementById('results');
    const drawn = new MutationObserver(() => {
      if (!list.children.length) return;
      drawn.disconnect();
      done([list.children.length, list.getAttribute('aria-busy')]);
    });
    drawn.observe(list, { childList: true });
    const box = document.getElementById('search');
    box.value = query;
    box.dispatchEvent(new Event('input'));
  }), query);
  assert.deepEqual(await typed('item'), [40, 'true']);
  // A key before the rest is drawn: the rows of the new query only.
  assert.deepEqual(await typed('item 1'), [40, 'true']);
  const drawn = await rows();
  assert.equal(drawn.length, 171); // of 450 items, those with a 1 in their number
  assert.ok(drawn.every((row) => /^Item \d*1/.test(row.text)), 'rows of "item 1" only');
  await search('item');
  assert.equal((await rows()).length, 200);
  assert.equal(await page.textContent('#status'), 'The first 200 of 450 results for \u201citem\u201d.');
  assert.equal(await page.getAttribute('#status', 'role'), 'status');
  assert.equal(await page.textContent('#more'), 'Show 200 more');
  // Rows out of sight get their real height when scrolled to, which moves the button:
  // the click waits until they have it.
  await page.locator('#more').scrollIntoViewIfNeeded();
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  await page.click('#more');
  assert.equal((await rows()).length, 400);
  assert.equal(await page.evaluate(() => document.activeElement.querySelector('.text').textContent), 'Item 201');
  await page.focus('#more');
  assert.equal(await page.textContent('#more'), 'Show 50 more');
  await page.keyboard.press('Enter');
  assert.equal((await rows()).length, 450);
  assert.equal(await page.isHidden('#more'), true);
  assert.equal(await page.textContent('#status'), 'All 450 results for \u201citem\u201d.');
});

test('a line of the block that a Save does not write is passed over, and the page says so', async () => {
  const errors = [];
  const listen = (error) => errors.push(error.message);
  page.on('pageerror', listen);
  await fixture('edited', [{ name: 'a.htm', links: [['b.htm', 'Written by Save']] }],
    ['my_link[2] = "c.htm"; my_linkname[2] = "a.htm - Two statements"; my_indexs[2] = "Two statements";']);
  page.off('pageerror', listen);
  assert.deepEqual(errors, []);
  assert.match(await page.textContent('#summary'), / 1 line of the index was passed over: it is not a line Vestrel writes\.$/);
  assert.deepEqual(await search('statements'), []);
  assert.deepEqual((await search('written')).map((row) => row.text), ['Written by Save']);
});

test('a query typed while the index loads runs when it is in', async () => {
  const pages = Array.from({ length: 400 }, (_, p) => ({
    name: `p${p}.htm`,
    links: Array.from({ length: 250 }, (_, l) => [`p${(p + l) % 400}.htm#a${l}`, `Entry ${p} ${l}`]),
  }));
  pages[123].links[45] = ['found.htm', 'The needle'];
  const path = join(fixtures, 'big.html');
  writeIndex(path, args.template, pages);
  opened = pathToFileURL(path).href;
  await page.goto(opened, { waitUntil: 'commit' });
  await page.waitForSelector('#search');
  await page.focus('#search');
  await page.keyboard.type('needle');
  assert.equal(await page.locator('main[aria-busy="true"]').count(), 1, 'typed while loading');
  assert.match(await page.textContent('#status'), /^Loading (the index|100,400 entries)\u2026/);
  await ready();
  assert.deepEqual((await rows()).map((row) => row.text), ['The needle']);
  assert.equal(await page.textContent('#status'), '1 result for \u201cneedle\u201d.');
});

test('while the browser still reads the page, a query is answered from the entries read so far', async () => {
  const pages = Array.from({ length: 40 }, (_, p) => ({
    name: `p${p}.htm`,
    links: Array.from({ length: 250 }, (_, l) => [`p${(p + l) % 40}.htm#a${l}`, `Entry ${p} ${l}`]),
  }));
  const path = join(fixtures, 'early.html');
  writeIndex(path, args.template, pages);
  // After the block, a long part of the page that the browser reads slowly, as a slow
  // machine would: the index is not in until the page has been read.
  const html = readFileSync(path, 'utf8');
  const after = html.indexOf('</script>', html.indexOf('//...end here update...//')) + '</script>'.length;
  writeFileSync(path, html.slice(0, after) + `\n<!--${'filler '.repeat(3e6)}-->` + html.slice(after));
  opened = pathToFileURL(path).href;
  // The browser's thread is busy reading: the query is put in, and the page looked at,
  // between two of its tasks, not at frames or keys.
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  try {
    await page.goto(opened, { waitUntil: 'commit' });
    await page.waitForFunction(() => document.getElementById('search'), null, { polling: 20 });
    await page.evaluate(() => {
      const box = document.getElementById('search');
      box.value = 'entry 12 34';
      box.dispatchEvent(new Event('input'));
    });
    const seen = await page.waitForFunction(() => document.querySelector('#results:not([aria-busy]) li') &&
      [document.querySelector('main').getAttribute('aria-busy'), document.getElementById('status').textContent],
    null, { polling: 20 });
    const [busy, said] = await seen.jsonValue();
    assert.equal(busy, 'true', 'answered while loading');
    assert.match(said, /^Loading the index\u2026 [\d,]+ results? for \u201centry 12 34\u201d in the first [\d,]+ entries; more may come\.$/);
  } finally {
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    await cdp.detach();
  }
  await ready();
  // Once the index is in, the answer is the whole one: the exact match first.
  assert.equal((await rows())[0].text, 'Entry 12 34');
  assert.match(await page.textContent('#status'), /^\d+ results for \u201centry 12 34\u201d\.$/);
});

test('a misspelled word finds the rows of the words near it, after every exact match', async () => {
  await fixture('spelling', [
    { name: 'a.htm', links: [['pathlib.htm', 'pathlib'], ['pathlib.htm#pure', 'Pure pathlib paths'],
      ['typo.htm', 'pahtlib misspelt'], ['tools.htm', 'itertools'], ['os.htm', 'os.path']] },
  ]);
  const cases = [
    // One edit: two neighbours swapped; the row that holds the word as typed first.
    ['pahtlib', ['pahtlib misspelt', 'pathlib', 'Pure pathlib paths']],
    ['pure pahtlib', ['Pure pathlib paths']],
    // Two edits in a word of eight letters or more, one in a shorter word.
    ['itretols', ['itertools']],
    ['ptahlbi', []],
  ];
  for (const [query, expected] of cases) {
    assert.deepEqual((await search(query)).map((row) => row.text), expected, `query "${query}"`);
  }
  await search('pahtlib');
  assert.equal(await page.textContent('#status'), '3 results for \u201cpahtlib\u201d.');
  assert.deepEqual(await page.$$eval('#results mark', (marks) => marks.map((mark) => mark.textContent)),
    ['pahtlib', 'pathlib', 'pathlib']);
});

test('among rows that match alike, the target more pages link to with that text comes first', async () => {
  // p1.htm has the most links, but of other texts; more pages call p2.htm "Buffer".
  await fixture('ties', [
    { name: 'a.htm', links: [['p1.htm', 'Buffer'], ['p1.htm', 'Ring'], ['p1.htm', 'Queue'], ['p1.htm', 'Stack'],
      ['p2.htm', 'Buffer'], ['p3.htm#clear', 'Buffer']] },
    { name: 'b.htm', links: [['p2.htm', 'Buffer'], ['p3.htm#clear', 'Buffer'], ['f.htm#print', 'print()']] },
    { name: 'c.htm', links: [['p2.htm', 'Buffer'], ['p3.htm', 'Buffer'], ['f.htm#print', 'print()'], ['g.htm#x', 'print']] },
  ]);
  // A call's parentheses do not make a text longer than the query: pages decide, as
  // they do when the query is typed with them, or up to them.
  for (const query of ['print', 'print(', 'print()']) {
    assert.deepEqual((await search(query)).map(({ href }) => href.slice(href.lastIndexOf('/') + 1)), ['f.htm#print', 'g.htm#x'], query);
  }
  assert.deepEqual((await search('buffer')).map(({ href, where }) => [href.slice(href.lastIndexOf('/') + 1), where]), [
    ['p2.htm', 'found on 3 pages'],
    // Its anchor is found on two pages, the page itself on one: the whole page first.
    ['p3.htm', 'found on c.htm'],
    ['p3.htm#clear', 'found on 2 pages'],
    ['p1.htm', 'found on a.htm'],
  ]);
});

test('rows that would look the same show what tells them apart', async () => {
  await fixture('lookalikes', [
    { name: 'index.htm', links: [
      // A members index: the same text for every member of a class. An anchor without
      // words is told by another name of its place: its page's own, or one that holds
      // the text.
      ['map.htm#array-agg', 'std::map'], ['map.htm#a1b2-c', 'std::map'], ['map.htm#emplace_hint', 'std::map'],
      ['map.htm#f00d1', 'std::map'], ['map.htm#c3d4', 'std::map'],
      // Entries whose index text is not the text shown (a heading, a term) show it.
      ['funcs.htm#x1', 'Aggregate Functions', 'Functions'], ['funcs.htm#x2', 'Window Functions', 'Functions'],
      // A term linked with itself is shown once.
      ['funcs.htm#x3', 'LIKE', 'LIKE \u2014 like'], ['funcs.htm#x4', 'ILIKE', 'ILIKE \u2014 Pattern Matching'],
      // Different places of one look but told apart already by where they were found.
      ['other.htm#k', 'Other'],
    ] },
    { name: 'more.htm', links: [['other.htm#l', 'Other'], ['map.htm#f00d1', 'std::map::find'], ['map.htm#a1b2-c', 'Insert']] },
    { name: 'map.htm', links: [['map.htm#a1b2-c', 'insert() [2/2]'], ['map.htm#a1b2-c', '12']] },
    { name: 'funcs.htm', title: 'Function reference' },
  ]);
  assert.deepEqual(shown(await search('std::map')), [
    ['std::map', '', 'array agg \u00b7 found on index.htm'],
    ['std::map', '', 'insert() [2/2] \u00b7 found on index.htm'],
    ['std::map', '', 'emplace hint \u00b7 found on index.htm'],
    ['std::map', '', 'std::map::find \u00b7 found on index.htm'],
    // Nothing tells it apart.
    ['std::map', '', 'found on index.htm'],
    ['std::map::find', 'std::map', 'found on more.htm'],
  ]);
  assert.deepEqual(shown(await search('functions')), [
    ['Functions', 'Function reference', 'Window Functions \u00b7 found on index.htm'],
    // "function" is the singular of the query, an exact match.
    ['Function reference', '', 'Page \u00b7 funcs.htm'],
    ['Functions', 'Function reference', 'Aggregate Functions \u00b7 found on index.htm'],
  ]);
  assert.deepEqual(shown(await search('like')), [
    ['LIKE', 'Function reference', 'found on index.htm'],
    ['ILIKE \u2014 Pattern Matching', 'Function reference', 'found on index.htm'],
  ]);
  assert.deepEqual(shown(await search('other')), [
    ['Other', '', 'found on index.htm'],
    ['Other', '', 'found on more.htm'],
  ]);
});

test('the part that most page titles share is said once, not in every title', async () => {
  const suffix = ' \u2014 Python 3.11.2 documentation';
  await fixture('shared-title', [
    { name: 'pathlib.htm', title: `pathlib${suffix}`, links: [['os.htm', 'os module']] },
    { name: 'os.htm', title: `os${suffix}` },
    { name: 'glob.htm', title: `glob${suffix}`, links: [['glob.htm#x', 'Glob patterns']] },
    { name: 'about.htm', title: 'About these documents' },
  ]);
  assert.equal(await page.textContent('#shared-title'), 'Python 3.11.2 documentation');
  assert.deepEqual(shown(await search('os')), [
    ['os', '', 'Page \u00b7 os.htm'],
    ['os module', 'os', 'found on pathlib'],
  ]);
  assert.deepEqual(shown(await search('glob')), [
    ['glob', '', 'Page \u00b7 glob.htm'],
    ['Glob patterns', 'glob', 'found on glob'],
  ]);
  // The shared part is not searched in every page's own row.
  assert.deepEqual(await search('documentation'), []);
  const text = await page.textContent('main');
  assert.equal(text.split('Python 3.11.2').length - 1, 1, 'said once');
});

test('line and paragraph separators inside a text are read with the block, not run as a script', async () => {
  // The scripts of the document as parsed; a block run as a script adds one.
  await page.addInitScript(() => document.addEventListener('DOMContentLoaded', () => {
    window.parsedScripts = document.scripts.length;
  }));
  await fixture('separators', [{ name: 'a.htm', links: [['b.htm', 'first\u2028second\u2029third']] }]);
  assert.deepEqual((await search('second')).map((row) => row.text), ['first\u2028second\u2029third']);
  assert.equal(await page.evaluate(() => document.scripts.length - window.parsedScripts), 0);
});

test('with places, the rows of one text in one page are one row with its spots, the rest behind "and N more"', async () => {
  const overloads = Array.from({ length: 16 }, (_, k) => [`memory.htm#a${k}c${k}`, 'shared_ptr']);
  await fixture('places', [
    { name: 'index.htm', links: [...overloads, ['howto.htm', 'Regular Expression HOWTO'], ['howto.htm', 'Regular Expression HOWTO']] },
    { name: 'memory.htm', title: 'std::shared_ptr Class Template Reference',
      links: overloads.map(([target], k) => [target, `shared_ptr() [${k + 1}/16]`]) },
    { name: 'lib.htm', links: [['howto.htm#intro', 'Regular Expression HOWTO'], ['howto.htm', 'Regular Expression HOWTO'],
      ['howto.htm#regex', 'regular expression howto']] },
    { name: 'howto.htm', title: 'Regular Expression HOWTO' },
  ], [], { places: true });
  const found = await search('shared_ptr');
  assert.equal(found.filter((row) => row.text === 'shared_ptr').length, 1);
  const first = found[0];
  // It says where it leads, and leads to the page.
  assert.deepEqual([first.text, first.title, first.href.slice(first.href.lastIndexOf('/') + 1)],
    ['shared_ptr', 'std::shared_ptr Class Template Reference', 'memory.htm']);
  const spots = () => page.$$eval('#results > li:first-child .spots a', (links) =>
    links.map((link) => [link.textContent, link.href.slice(link.href.lastIndexOf('#'))]));
  assert.deepEqual(await spots(), overloads.slice(0, 5).map(([target], k) => [`shared_ptr() [${k + 1}/16]`, target.slice(target.indexOf('#'))]));
  const opener = page.locator('#results > li:first-child .spots-more');
  assert.equal(await opener.textContent(), 'and 11 more');
  await opener.click();
  assert.equal((await spots()).length, 16);
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'shared_ptr() [6/16]');
  // The page's own entry, links to it and to its anchors, all of one text in any case: one row.
  const howto = await search('regular expression howto');
  assert.deepEqual(shown(howto), [['Regular Expression HOWTO', '', 'found on 2 pages']]);
  assert.ok(howto[0].href.endsWith('/howto.htm'), howto[0].href);
  // Its spots: the anchors of the text in any case.
  assert.deepEqual(await page.$$eval('#results > li:first-child .spots a', (links) => links.map((link) => link.hash)),
    ['#intro', '#regex']);
  assert.equal(await page.textContent('#status'), '1 result for \u201cregular expression howto\u201d.');
});

test('a Save with places: a member found as Class.member, and a fragment with "<" lands on its element', async () => {
  const folder = join(work, 'javadoc');
  mkdirSync(folder);
  const spacer = '<p style="height: 3000px">Text.</p>';
  writeFileSync(join(folder, 'HashMap.html'), [
    '<!DOCTYPE html><html><head><title>HashMap (Java SE 17 &amp; JDK 17)</title></head><body>',
    '<h1 title="Class HashMap" class="title">Class HashMap&lt;K,V&gt;</h1>', spacer,
    '<section class="detail" id="&lt;init&gt;(int)"><h3>HashMap</h3><p>Constructs an empty map.</p></section>', spacer,
    '<section class="detail" id="put(K,V)"><h3>put</h3><p>Associates a value.</p></section>', spacer,
    '</body></html>'].join('\n'));
  writeFileSync(join(folder, 'uses.html'), '<html><head><title>Uses</title></head><body>' +
    '<a href="HashMap.html#%3Cinit%3E(int)">HashMap(int)</a></body></html>');
  const output = join(folder, 'index.html');
  const run = spawnSync(args.vestrel, ['--new', output, '--template', args.template, '--settings', args.settings,
    join(folder, 'HashMap.html'), join(folder, 'uses.html')], { encoding: 'utf8', timeout: 60000 });
  assert.equal(run.status, 0, run.stderr);
  await open(pathToFileURL(output).href);
  for (const query of ['HashMap.put', 'HashMap::put', 'hashmap put']) {
    const [first] = await search(query);
    assert.equal(first.href.slice(first.href.lastIndexOf('/') + 1), 'HashMap.html#put(K,V)', query);
  }
  const [constructor] = await search('HashMap(int)');
  assert.ok(constructor.href.endsWith('HashMap.html#%3Cinit%3E(int)'), constructor.href);
  await Promise.all([page.waitForURL(constructor.href), page.click('#results > li:first-child a.row')]);
  const top = await page.evaluate(() => document.getElementById('<init>(int)').getBoundingClientRect().top);
  assert.ok(Math.abs(top) < 5, `the section is at ${top}`);
});

test('with places, a page the list does not hold is called by the title the Save read, else by its file name', async () => {
  const links = [['glossary.htm#term-lambda', 'lambda'], ['glossary.htm#term-path', 'path-like object'],
    ['glossary.htm#term-path', 'path-like object'], ['other/notes.htm#n', 'notes'], ['other/notes.htm', 'note']];
  const pages = [{ name: 'index.htm', links }, { name: 'more.htm', links }];
  await fixture('unlisted', pages, [], { places: true, titles: [['glossary.htm', 'Glossary — Python 3.11 documentation']] });
  assert.deepEqual(shown(await search('lambda')), [['lambda', 'Glossary — Python 3.11 documentation', 'found on 2 pages']]);
  assert.deepEqual(shown(await search('notes')), [['notes', 'notes.htm', 'found on 2 pages'], ['note', 'notes.htm', 'found on 2 pages']]);
  // An index without the Save's titles keeps the link text that most often leads there.
  await fixture('unlisted-before', pages);
  assert.deepEqual(shown(await search('lambda')), [['lambda', 'path-like object', 'found on 2 pages']]);
});

test('with places, a first sentence is found after every name, called by its place, and shown under the rows of its place', async () => {
  await fixture('summaries', [
    { name: 'eventsandfilters.html', title: 'The Event System',
      links: [['eventsandfilters.html#how-events-are-delivered', 'How Events are Delivered']],
      summaries: [['eventsandfilters.html', 'In Qt, event handling is done by objects derived from QEvent.'],
        ['eventsandfilters.html#how-events-are-delivered', 'When an event occurs, Qt creates an event object.']] },
    { name: 'widgets.html', title: 'Widgets', links: [['widgets.html#widgets', 'Widgets'], ['handlers.html', 'Event handling for widgets']],
      summaries: [['widgets.html#widgets', 'Widgets are what a window is made of.']] },
  ], [], { places: true });
  const rowsAndSummaries = async (query) => {
    await search(query);
    return page.$$eval('#results > li', (items) => items.map((item) =>
      [item.querySelector('.text').textContent, item.querySelector('.summary')?.textContent ?? '']));
  };
  assert.deepEqual(await rowsAndSummaries('event handling'), [
    ['Event handling for widgets', ''],
    ['The Event System', 'In Qt, event handling is done by objects derived from QEvent.'],
  ]);
  // A name of the place and its sentence both match: one row, the name's, with the sentence.
  assert.deepEqual(await rowsAndSummaries('events'), [
    ['The Event System', 'In Qt, event handling is done by objects derived from QEvent.'],
    ['How Events are Delivered', 'When an event occurs, Qt creates an event object.'],
    ['Event handling for widgets', ''],
  ]);
  // A page whose first heading has an id: its section's sentence speaks for the page.
  assert.deepEqual(await rowsAndSummaries('widgets'), [['Widgets', 'Widgets are what a window is made of.'],
    ['Event handling for widgets', '']]);
});

test('the example help indexed with the shipped settings: every row leads to its page, concepts of its prose found', async () => {
  const output = join(help, 'shipped.html');
  buildIndex(output, args.template, args.settings);
  await open(pathToFileURL(output).href);
  const found = await search('circle');
  assert.ok(found.length > 0);
  for (const row of found) assert.ok(row.href.startsWith(helpUrl), row.href);
  // Only first sentences speak of a centre: the member's page, and its section on its class's page.
  const centre = await search('centre');
  assert.deepEqual(centre.map((row) => [row.text, row.href.slice(helpUrl.length)]).sort(),
    [['Radius property', 'classes/members/Radius.htm'], ['Radius', 'classes/TCircle.htm#radius']]);
  assert.deepEqual((await page.$$eval('#results > li .summary', (all) => all.map((one) => one.textContent))).sort(),
    ['The distance from a circle\'s centre to its outline.', 'The distance from the centre to the outline.']);
});

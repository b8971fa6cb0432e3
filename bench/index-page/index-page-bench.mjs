// Times the shipped index page over a big help tree in headless Chromium, against a
// plain reference page, in one run. Run by hand after a build (scripts/setup --tests):
//
//   node bench/index-page/index-page-bench.mjs [--out DIR] [--rounds N] [--vestrel EXE] [--template HTML]
//                                              [--throttle RATE]
//
// --throttle RATE slows the pages' CPU down RATE times (Chromium's own emulation of a
// slow machine), for the figures of a machine slower than this one.
// It writes a tree of 4,000 class pages with 43 links and a heading with an id each, a
// book index and a members index of 4,000 terms each, and 200 class pages each in the
// shapes of Javadoc and qdoc (about 200,000 entries), builds its index with `vestrel --new` and the shipped template, and makes the
// reference page: the same update block in an ordinary script in the head, the texts
// lower-cased once, and one linear indexOf pass over them for each key, drawing the
// first 200 matches. Both pages are opened from disk the same way, each in a fresh
// browser context of one warmed-up browser, and measured:
//   - first paint: the first contentful paint after the start of the navigation;
//   - parsed: when the browser has read the whole document (DOMContentLoaded), before
//     which no script of the shipped page sees the update block: the part of "search
//     works" that is the browser's own;
//   - search works: when the page drops aria-busy from its <main>;
//   - first answer: a query typed as soon as the search box is there, from the start
//     of the navigation to its first result row;
//   - final top row: from the start of the navigation to the last change of that
//     query's top row, the answer it keeps once the whole index is read;
//   - keystroke: from a key's event to the end of the next frame, for three queries of
//     12 characters typed key by key (p50 and p95 over every key of every round), and
//     the same for three misspelled queries (a letter swapped, left out, changed).
// The floor is the template itself, opened and typed into the same way: what a first
// paint, and a key with nothing to search, cost on this machine at all. The goals and the ratios to the reference are printed at the
// end. Screenshots of the
// shipped page at 1280 and 390 pixels, light and dark, go into DIR/screens.

import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(join(root, 'tests/browser/package.json'));
const { chromium } = require('playwright-core');

const { values: args } = parseArgs({
  options: {
    out: { type: 'string', default: '/tmp/index-page-bench' },
    rounds: { type: 'string', default: '3' },
    vestrel: { type: 'string', default: join(root, 'build/vestrel/vestrel') },
    template: { type: 'string', default: join(root, 'vestrel/TemplateIndex/search.html') },
    throttle: { type: 'string', default: '1' },
  },
});
const rounds = Number(args.rounds);
const throttle = Number(args.throttle);
const QUERIES = ['reservevalue', 'geo::circlev', 'buffer clear'];
const MISSPELT = ['resevrevalue', 'geo::circlvi', 'bufer clearx'];
const FIRST_QUERY = 'buffer';

// ---- The help tree ---------------------------------------------------------------

const NAMESPACES = ['geo', 'io', 'net', 'ui', 'db', 'core', 'text', 'math', 'gfx', 'sys'];
const NOUNS = ['Vector', 'Matrix', 'Hash', 'Map', 'List', 'Stream', 'Buffer', 'Socket', 'Thread',
  'Mutex', 'String', 'Node', 'Tree', 'Graph', 'Edge', 'Shape', 'Circle', 'Polygon', 'Image', 'Pixel',
  'Color', 'Font', 'Window', 'Widget', 'Button', 'Label', 'Event', 'Timer', 'Clock', 'File', 'Path',
  'Archive', 'Parser', 'Lexer', 'Token', 'Query', 'Table', 'Index', 'Cursor', 'Record'];
const SUFFIXES = ['', 'Base', 'Impl', 'View', 'Model', 'Factory', 'Builder', 'Iterator', 'Handler', 'Manager'];
const VERBS = ['get', 'set', 'find', 'insert', 'erase', 'push', 'pop', 'clear', 'resize', 'reserve',
  'begin', 'end', 'size', 'empty', 'swap', 'merge', 'split', 'load', 'save', 'draw', 'paint', 'open',
  'close', 'read', 'write', 'parse', 'format', 'compare', 'hash', 'copy', 'move', 'reset', 'update', 'apply'];
const OBJECTS = ['', 'Back', 'Front', 'At', 'All', 'If', 'Range', 'Value', 'Key', 'Item', 'Count', 'Data',
  'Name', 'Text', 'Flags', 'Mode'];
const PAGES = 4000;

// A small deterministic generator (mulberry32), so that every run indexes the same tree.
let seed = 12345;
function random(n) {
  seed = (seed + 0x6d2b79f5) | 0;
  let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
  t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
  return ((t ^ (t >>> 14)) >>> 0) % n;
}

const classes = [];
for (const space of NAMESPACES) {
  for (const noun of NOUNS) for (const suffix of SUFFIXES) classes.push(`${space}::${noun}${suffix}`);
}
const pagePath = (i) => `html/g${i % 4}/a${String(i).padStart(5, '0')}.html`;
const anchor = () => `#a${random(0x1000000).toString(16).padStart(6, '0')}${random(0x1000000).toString(16).padStart(6, '0')}`;
const member = () => `${VERBS[random(VERBS.length)]}${OBJECTS[random(OBJECTS.length)]}`;
const escape = (text) => text.replaceAll('&', '&amp;').replaceAll('<', '&lt;');

// Page i documents class i: the navigation bar, a diagram and a style sheet (not pages),
// its own members, other classes and members of other classes; one link a line.
function page(i) {
  const up = '../../';
  const link = (href, text) => `<li><a class="el" href="${href}">${escape(text)}</a></li>`;
  const name = classes[i];
  const short = name.slice(name.indexOf('::') + 2);
  const lines = ['<!DOCTYPE html>', '<html><head><meta charset="utf-8">',
    `<title>${escape(name)} Class Reference</title>`, '</head><body><ul class="nav">',
    link(`${up}main.html`, 'Main Page'), link(`${up}classes.html`, 'Classes'), link(`${up}files.html`, 'Files'),
    '</ul>', `<h1>${escape(name)} Class Reference</h1>`,
    link(`${up}img/cd${i}.png`, 'Collaboration diagram'), link(`${up}doxygen.css`, 'Style sheet'), '<ul>'];
  for (let m = 0; m < 26; m++) lines.push(link(anchor(), member()));
  for (let c = 0; c < 8; c++) {
    const other = random(PAGES);
    lines.push(link(`${up}${pagePath(other)}`, classes[other]));
  }
  for (let c = 0; c < 4; c++) {
    const other = random(PAGES);
    const otherName = classes[other];
    lines.push(link(`${up}${pagePath(other)}${anchor()}`, `${otherName.slice(otherName.indexOf('::') + 2)}::${member()}`));
  }
  lines.push('</ul>', '<h2 id="details">Detailed Description</h2>', `<p>${escape(short)} does what its name says.</p>`,
    '</body></html>');
  return lines.join('\n') + '\n';
}

// The two index pages of a reference: a book index, each term before its link in a
// definition list, and a members index, each member before the class that has it.
const INDEX_PAGES = ['html/bookindex.html', 'html/members.html'];
function indexPage(name) {
  const book = name.includes('book');
  const lines = ['<!DOCTYPE html>', '<html><head><meta charset="utf-8">',
    `<title>${book ? 'Index' : 'Class Members'}</title>`, '</head><body>', book ? '<dl>' : '<ul>'];
  for (let i = 0; i < PAGES; i++) {
    const target = `${pagePath(i).slice('html/'.length)}${anchor()}`;
    const name = escape(classes[i]);
    lines.push(book ? `<dt>${member()}, <a href="${target}">${name}</a></dt>`
      : `<li>${member()}()&#160;:&#160;<a class="el" href="${target}">${name}</a></li>`);
  }
  lines.push(book ? '</dl>' : '</ul>', '</body></html>');
  return lines.join('\n') + '\n';
}

// Class pages as Javadoc writes them (the class named in the first heading, member
// sections with ids holding "<", "(" and ".", description blocks) and as qdoc does (the
// class named in the title, members' headings named with their class).
const CLASS_PAGES = 200;
const javadocPath = (i) => `api/j${i}/Widget${i}.html`;
const qdocPath = (i) => `qt/qwidget${i}.html`;
function javadocPage(i) {
  const name = `Widget${i}`;
  const lines = ['<!DOCTYPE html>', '<html><head><meta charset="utf-8">',
    `<title>${name} (Library API)</title>`, '</head><body>',
    `<h1 title="Class ${name}" class="title">Class ${name}&lt;T&gt;</h1>`,
    `<div class="block">The ${name} draws itself on a canvas. More follows.</div>`, '<table>',
    `<tr><td><a href="#%3Cinit%3E(int)">${name}</a></td></tr>`];
  const members = [];
  for (let m = 0; m < 20; m++) {
    const member = `${VERBS[(i + m) % VERBS.length]}${OBJECTS[(i * 3 + m) % OBJECTS.length]}`;
    if (members.includes(member)) continue;
    members.push(member);
    lines.push(`<tr><td><a href="#${member}(java.lang.String,int)">${member}</a></td></tr>`);
  }
  lines.push('</table>', `<section class="detail" id="&lt;init&gt;(int)"><h3>${name}</h3>`,
    '<div class="block">Makes a widget of the given size.</div></section>');
  for (const member of members) {
    lines.push(`<section class="detail" id="${member}(java.lang.String,int)"><h3>${member}</h3>`,
      `<div class="member-signature">public void ${member}(String s, int i)</div>`,
      `<div class="block">Does ${member} on the widget. It returns nothing.</div></section>`);
  }
  lines.push('</body></html>');
  return lines.join('\n') + '\n';
}
function qdocPage(i) {
  const name = `QWidget${i}`;
  const lines = ['<!DOCTYPE html>', '<html><head><meta charset="utf-8">',
    `<title>${name} Class | Library 5.15</title>`, '</head><body>', `<h1 class="title">${name} Class</h1>`,
    `<p>The ${name} class is the base of the user interface objects. It paints.</p>`,
    '<h2 id="details">Detailed Description</h2>'];
  for (let m = 0; m < 20; m++) {
    const member = `${VERBS[(i * 7 + m) % VERBS.length]}${OBJECTS[(i + m) % OBJECTS.length]}`;
    lines.push(`<h3 class="fn" id="${member}-${m}"><a name="${member}-${m}"></a>void ${name}::<span class="name">${member}</span>(int <i>value</i>)</h3>`,
      `<p>Sets the ${member} of the widget to <i>value</i>. See also more.</p>`);
  }
  lines.push('</body></html>');
  return lines.join('\n') + '\n';
}

function writeTree(tree) {
  rmSync(tree, { recursive: true, force: true });
  for (let g = 0; g < 4; g++) mkdirSync(join(tree, `html/g${g}`), { recursive: true });
  for (let i = 0; i < PAGES; i++) writeFileSync(join(tree, pagePath(i)), page(i));
  for (const name of INDEX_PAGES) writeFileSync(join(tree, name), indexPage(name));
  mkdirSync(join(tree, 'qt'), { recursive: true });
  for (let i = 0; i < CLASS_PAGES; i++) {
    mkdirSync(dirname(join(tree, javadocPath(i))), { recursive: true });
    writeFileSync(join(tree, javadocPath(i)), javadocPage(i));
    writeFileSync(join(tree, qdocPath(i)), qdocPage(i));
  }
}

function buildIndex(tree) {
  const output = join(tree, 'index.html');
  const command = ['--new', output, '--template', args.template,
    '--settings', join(root, 'vestrel/setfind.ini')];
  for (let i = 0; i < PAGES; i++) command.push(join(tree, pagePath(i)));
  for (const name of INDEX_PAGES) command.push(join(tree, name));
  for (let i = 0; i < CLASS_PAGES; i++) command.push(join(tree, javadocPath(i)), join(tree, qdocPath(i)));
  const run = spawnSync(args.vestrel, command, { encoding: 'utf8', timeout: 600000 });
  if (run.status !== 0) throw new Error(`vestrel failed (${run.status}): ${run.error ?? run.stderr}`);
  return output;
}

// The reference: the same block in the head, one indexOf pass per key, 200 rows at most.
function writeReference(index, output) {
  const html = readFileSync(index, 'utf8');
  const begin = html.indexOf('//...here update...//');
  const end = html.indexOf('//...end here update...//') + '//...end here update...//'.length;
  const block = html.slice(begin, end);
  writeFileSync(output, `<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Reference index</title>
<script>
var my_indexs = new Array(), my_link = new Array(), my_linkname = new Array();
var my_filenames = new Array(), my_linkfiles = "";
</script>
<script>
${block}
</script>
<script>
var lower = my_indexs.map(function (text) { return text.toLowerCase(); });
</script>
</head>
<body>
<main aria-busy="true">
<h1>Help index</h1>
<input id="search" type="search" aria-label="Search">
<p id="status"></p>
<ul id="results"></ul>
</main>
<script>
var input = document.getElementById("search");
var results = document.getElementById("results");
input.addEventListener("input", function () {
  var query = input.value.toLowerCase();
  var found = [];
  var count = 0;
  for (var i = 0; i < lower.length; i++) {
    if (lower[i].indexOf(query) >= 0 && count++ < 200) found.push(i);
  }
  results.replaceChildren.apply(results, found.map(function (i) {
    var item = document.createElement("li");
    var link = document.createElement("a");
    link.href = my_link[i];
    link.textContent = my_linkname[i];
    item.appendChild(link);
    return item;
  }));
  document.getElementById("status").textContent = count + " links";
});
document.querySelector("main").removeAttribute("aria-busy");
</script>
</body>
</html>
`);
}

// ---- Measuring -------------------------------------------------------------------

const LAUNCH = {
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'],
};

// Installed in every page before its own scripts: notes when <main> drops aria-busy,
// and for each key the time from its event to the end of the next frame.
function instrument() {
  window.__bench = { ready: null, answer: null, pending: null, tops: [] };
  new MutationObserver(() => {
    const main = document.querySelector('main');
    if (window.__bench.ready === null && main && !main.hasAttribute('aria-busy')) {
      window.__bench.ready = performance.now();
    }
    if (window.__bench.answer === null && document.querySelector('#results li')) {
      window.__bench.answer = performance.now();
    }
    // Each change of the top row's target, with its time: the last is the final answer.
    const top = document.querySelector('#results > li a');
    const tops = window.__bench.tops;
    const href = top ? top.href : '';
    if (href && (!tops.length || tops[tops.length - 1][1] !== href)) tops.push([performance.now(), href]);
  }).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ['aria-busy'] });
  addEventListener('keydown', (event) => {
    const start = event.timeStamp;
    window.__bench.pending = new Promise((done) => requestAnimationFrame(() =>
      setTimeout(() => done(performance.now() - start))));
  }, true);
}

const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// `answers`: the page has an index, so the first query finds rows.
async function measure(browser, url, typing = true, answers = true) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  if (throttle > 1) await (await context.newCDPSession(page)).send('Emulation.setCPUThrottlingRate', { rate: throttle });
  await page.addInitScript(instrument);
  await page.goto(url, { waitUntil: 'commit', timeout: 600000 });
  if (typing && answers) await page.fill('#search', FIRST_QUERY, { timeout: 600000 });
  await page.waitForFunction(() => window.__bench.ready !== null && (window.__bench.answer !== null || !document.querySelector('#search').value),
    null, { polling: 20, timeout: 600000 });
  // The answer settles once the whole index is read: the final top row is the one shown then.
  if (typing && answers) await pause(300);
  const times = await page.evaluate(() => ({
    paint: performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? NaN,
    parsed: performance.getEntriesByType('navigation')[0]?.domContentLoadedEventStart ?? NaN,
    ready: window.__bench.ready,
    answer: window.__bench.answer ?? NaN,
    finalTop: window.__bench.tops.length ? window.__bench.tops[window.__bench.tops.length - 1][0] : NaN,
  }));
  const keys = await typeKeys(page, typing ? QUERIES : []);
  const misspelt = await typeKeys(page, typing ? MISSPELT : []);
  await context.close();
  return { ...times, keys: keys.times, typed: keys.typed, misspelt: misspelt.times, typedMisspelt: misspelt.typed };
}

// Types each query key by key into a cleared box: the time of each key, and the query so
// far at it.
async function typeKeys(page, queries) {
  const keys = [];
  const typed = [];
  for (const query of queries) {
    await page.fill('#search', '');
    await page.focus('#search');
    await pause(200);
    for (let k = 0; k < query.length; k++) {
      await page.keyboard.press(query[k]);
      keys.push(await page.evaluate(() => window.__bench.pending));
      typed.push(query.slice(0, k + 1));
      await pause(30);
    }
  }
  return { times: keys, typed };
}

async function screenshots(url, folder) {
  mkdirSync(folder, { recursive: true });
  const browser = await chromium.launch(LAUNCH);
  const taken = [];
  for (const colorScheme of ['light', 'dark']) {
    for (const width of [1280, 390]) {
      const page = await browser.newPage({ viewport: { width, height: width > 500 ? 900 : 844 }, colorScheme });
      await page.goto(url, { timeout: 600000 });
      await page.waitForSelector('main:not([aria-busy])', { timeout: 600000 });
      await page.fill('#search', 'buffer clear');
      await page.keyboard.press('ArrowDown');
      const file = join(folder, `index-${width}-${colorScheme}.png`);
      await page.screenshot({ path: file });
      taken.push(file);
      await page.close();
    }
  }
  await browser.close();
  return taken;
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}
const median = (values) => percentile(values, 50);
const ms = (value) => `${value.toFixed(0).padStart(6)} ms`;

const tree = join(args.out, 'help');
console.log(`Writing ${PAGES} pages into ${tree}`);
writeTree(tree);
console.log('Building the index with vestrel --new');
const index = buildIndex(tree);
const reference = join(tree, 'reference.html');
writeReference(index, reference);
const entries = (readFileSync(index, 'utf8').match(/^my_link\[/gm) ?? []).length;
console.log(`${entries} entries, index ${(statSync(index).size / 1e6).toFixed(1)} MB` +
  (throttle > 1 ? `; the pages' CPU slowed down ${throttle} times` : ''));

const floor = join(tree, 'floor.html');
writeFileSync(floor, readFileSync(args.template));
const browser = await chromium.launch(LAUNCH);
await measure(browser, pathToFileURL(floor).href, false); // warms the browser up
const results = { shipped: [], reference: [], floor: [] };
for (let round = 1; round <= rounds; round++) {
  for (const [name, file] of [['shipped', index], ['reference', reference], ['floor', floor]]) {
    const result = await measure(browser, pathToFileURL(file).href, true, name !== 'floor');
    results[name].push(result);
    console.log(`round ${round} ${name.padEnd(9)}: first paint ${ms(result.paint)}, parsed ${ms(result.parsed)}, search works ${ms(result.ready)}` +
      (result.keys.length ? `, first answer ${ms(result.answer)}, final top row ${ms(result.finalTop)}, keys p50 ${ms(median(result.keys))}` +
        ` p95 ${ms(percentile(result.keys, 95))}, misspelt p95 ${ms(percentile(result.misspelt, 95))}` : ''));
  }
}
await browser.close();

const figures = {};
for (const [name, list] of Object.entries(results)) {
  const keys = list.flatMap((result) => result.keys);
  const misspelt = list.flatMap((result) => result.misspelt);
  if (!keys.length) keys.push(NaN);
  if (!misspelt.length) misspelt.push(NaN);
  figures[name] = {
    paint: median(list.map((result) => result.paint)),
    parsed: median(list.map((result) => result.parsed)),
    ready: median(list.map((result) => result.ready)),
    answer: median(list.map((result) => result.answer)),
    finalTop: median(list.map((result) => result.finalTop)),
    p50: median(keys),
    p95: percentile(keys, 95),
    misspeltP50: median(misspelt),
    misspeltP95: percentile(misspelt, 95),
  };
}
const { shipped, reference: plain } = figures;
// The slowest keys of each page: where its p95 comes from.
for (const name of ['shipped', 'reference']) {
  const keys = results[name].flatMap((result) => [...result.keys.map((time, k) => [time, result.typed[k]]),
    ...result.misspelt.map((time, k) => [time, result.typedMisspelt[k]])]);
  keys.sort((a, b) => b[0] - a[0]);
  console.log(`slowest keys, ${name}: ` + keys.slice(0, 5).map(([time, query]) => `"${query}" ${time.toFixed(0)} ms`).join(', '));
}
const { floor: empty } = figures;
console.log(`\nfloor: the template alone paints first after ${ms(empty.paint).trim()} (median);` +
  ` a key with nothing to search shows after ${ms(empty.p50).trim()} (p50), ${ms(empty.p95).trim()} (p95)`);
console.log(`\n${' '.repeat(22)}   shipped   reference   ratio`);
for (const [label, key] of [['first paint (median)', 'paint'], ['parsed (median)', 'parsed'], ['search works (median)', 'ready'],
  ['first answer (median)', 'answer'], ['final top row (median)', 'finalTop'], ['keystroke p50', 'p50'], ['keystroke p95', 'p95'],
  ['misspelt key p50', 'misspeltP50'], ['misspelt key p95', 'misspeltP95']]) {
  console.log(`${label.padEnd(22)} ${ms(shipped[key])} ${ms(plain[key])}   ${(shipped[key] / plain[key]).toFixed(3)}`);
}
console.log(`keystroke p95 over the floor's: shipped ${(shipped.p95 / empty.p95).toFixed(2)},` +
  ` reference ${(plain.p95 / empty.p95).toFixed(2)}`);
const goals = [
  ['first paint <= 300 ms', shipped.paint <= 300],
  ['first answer <= 1000 ms', shipped.answer <= 1000],
  ['final top row <= 1000 ms', shipped.finalTop <= 1000],
  ['misspelt keystroke p95 <= 50 ms', shipped.misspeltP95 <= 50],
  ['first paint <= 0.1 x reference', shipped.paint <= 0.1 * plain.paint],
  ['keystroke p95 <= 50 ms', shipped.p95 <= 50],
  ['keystroke p95 <= 0.5 x reference', shipped.p95 <= 0.5 * plain.p95],
];
console.log('');
for (const [goal, met] of goals) console.log(`${met ? 'met    ' : 'NOT met'}  ${goal}`);

const taken = await screenshots(pathToFileURL(index).href, join(args.out, 'screens'));
console.log(`\nScreenshots:\n${taken.join('\n')}`);

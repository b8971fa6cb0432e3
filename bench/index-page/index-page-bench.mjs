// Times the shipped index page in headless Chromium against its floor, the browser
// reading the same update block in a page without script, in one run. Run by hand
// after a build (scripts/setup --tests):
//
//   node bench/index-page/index-page-bench.mjs [--out DIR] [--rounds N] [--vestrel EXE] [--template HTML]
//        [--before HTML] [--pages N] [--kilobytes K] [--manual DIR] [--throttle RATE]
//
// Two trees: the generated documentation tree that the Save benches read (N pages of
// about K KB, default 10,000 of 6 KB: about 580,000 entries, a 110 MB index; written by
// vestrel_write_help_tree) and a real manual (default libstdc++'s, Debian's
// libstdc++-12-doc; left out when it is not installed). Each is indexed once with
// `vestrel --new`, the shipped template and settings. The same block then goes into
// three pages, opened from disk the same way, each in a fresh browser context of one
// warmed-up browser:
//   - floor: the template without its scripts, the block still in its script of the
//     type "text/x-index-data": the browser only reads it;
//   - shipped: the page that --template builds (the one in the tree);
//   - before: the page of --before, an earlier build of the template, when given.
// Measured, from the start of the navigation (medians of the rounds):
//   - first paint: the first contentful paint;
//   - parsed: the browser has read the whole document (DOMContentLoaded): for the floor,
//     the time to read the block, against which the rest are put;
//   - first answer: a query typed as soon as the search box is there, to its first row;
//   - final top row: the last change of that query's top row: the answer it keeps;
//   - ranked: <main> drops aria-busy, every entry a ranked row;
//   - keystroke p95: from a key's event to the end of the next frame, three queries
//     typed key by key once the page is ranked.
// --throttle RATE slows the pages' CPU down RATE times (Chromium's own emulation).

import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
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
    'write-tree': { type: 'string', default: join(root, 'build/bench/vestrel_write_help_tree') },
    template: { type: 'string', default: join(root, 'vestrel/TemplateIndex/search.html') },
    before: { type: 'string' },
    pages: { type: 'string', default: '10000' },
    kilobytes: { type: 'string', default: '6' },
    manual: { type: 'string', default: '/usr/share/doc/gcc-12-base/libstdc++' },
    throttle: { type: 'string', default: '1' },
  },
});
const rounds = Number(args.rounds);
const throttle = Number(args.throttle);
const BEGIN = '//...here update...//';
const END = '//...end here update...//';

// The trees, each with the query typed at once and the queries typed key by key.
const TREES = [
  { name: 'generated', first: 'member12', keys: ['widget12 member', 'the routine 3', 'section 16 of'] },
  { name: 'libstdc++', first: 'vector', keys: ['unordered_map', 'shared_ptr', 'push_back'] },
];

// ---- The pages -------------------------------------------------------------------

function htmlPages(folder) {
  const pages = [];
  for (const entry of readdirSync(folder, { withFileTypes: true })) {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) pages.push(...htmlPages(path));
    else if (/\.html?$/.test(entry.name)) pages.push(path);
  }
  return pages.sort().slice(0, 10000); // the page list's limit
}

function generatedPages(folder) {
  rmSync(folder, { recursive: true, force: true });
  const run = spawnSync(args['write-tree'], [folder, args.pages, args.kilobytes], { encoding: 'utf8', maxBuffer: 1 << 28 });
  if (run.status !== 0) throw new Error(`${args['write-tree']} failed (${run.status}): ${run.error ?? run.stderr}`);
  return run.stdout.trim().split('\n');
}

function buildIndex(output, pages) {
  const command = ['--new', output, '--template', args.template, '--settings', join(root, 'vestrel/setfind.ini'), ...pages];
  const run = spawnSync(args.vestrel, command, { encoding: 'utf8', timeout: 600000, maxBuffer: 1 << 28 });
  if (run.status !== 0) throw new Error(`vestrel failed (${run.status}): ${run.error ?? run.stderr}`);
}

// `template` with the update block of `index` in place of its own.
function withBlock(template, index) {
  return template.slice(0, template.indexOf(BEGIN)) + index.slice(index.indexOf(BEGIN), index.indexOf(END)) +
    template.slice(template.indexOf(END));
}

// The page with no script to run: the block stays in its script of a type the browser
// does not run, which it reads as text, as the shipped page has it.
function withoutScripts(html) {
  return html.replace(/<script(?![^>]*text\/x-index-data)[^>]*>[\s\S]*?<\/script>\n?/g, '');
}

// The floor, shipped and before pages of a tree, beside its index.
function treePages(index) {
  const folder = dirname(index);
  const html = readFileSync(index, 'utf8');
  const pages = { floor: join(folder, 'floor.html'), shipped: index };
  writeFileSync(pages.floor, withoutScripts(html));
  if (args.before) {
    pages.before = join(folder, 'before.html');
    writeFileSync(pages.before, withBlock(readFileSync(args.before, 'utf8'), html));
  }
  return pages;
}

// ---- Measuring -------------------------------------------------------------------

const LAUNCH = {
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'],
};

// Installed in every page before its own scripts: notes when <main> drops aria-busy,
// each change of the top row, and for each key the time from its event to the end of
// the next frame.
function instrument() {
  window.__bench = { ready: null, answer: null, pending: null, tops: [] };
  new MutationObserver(() => {
    const main = document.querySelector('main');
    if (window.__bench.ready === null && main && !main.hasAttribute('aria-busy')) window.__bench.ready = performance.now();
    if (window.__bench.answer === null && document.querySelector('#results li')) window.__bench.answer = performance.now();
    const top = document.querySelector('#results > li a');
    const tops = window.__bench.tops;
    const href = top ? top.href : '';
    if (href && (!tops.length || tops[tops.length - 1][1] !== href)) tops.push([performance.now(), href]);
  }).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ['aria-busy'] });
  addEventListener('keydown', (event) => {
    const start = event.timeStamp;
    window.__bench.pending = new Promise((done) => requestAnimationFrame(() => setTimeout(() => done(performance.now() - start))));
  }, true);
}

const pause = (ms) => new Promise((done) => setTimeout(done, ms));

async function measure(browser, url, tree, scripted) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  if (throttle > 1) await (await context.newCDPSession(page)).send('Emulation.setCPUThrottlingRate', { rate: throttle });
  await page.addInitScript(instrument);
  await page.goto(url, { waitUntil: 'commit', timeout: 600000 });
  if (scripted) {
    await page.fill('#search', tree.first, { timeout: 600000 });
    await page.waitForFunction(() => window.__bench.ready !== null && window.__bench.answer !== null, null, { polling: 20, timeout: 600000 });
    // The answer the page keeps comes once every row is in.
    await pause(500);
  } else {
    await page.waitForLoadState('domcontentloaded', { timeout: 600000 });
  }
  const times = await page.evaluate(() => ({
    paint: performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? NaN,
    parsed: performance.getEntriesByType('navigation')[0]?.domContentLoadedEventStart ?? NaN,
    ready: window.__bench.ready ?? NaN,
    answer: window.__bench.answer ?? NaN,
    finalTop: window.__bench.tops.length ? window.__bench.tops[window.__bench.tops.length - 1][0] : NaN,
    top: window.__bench.tops.length ? window.__bench.tops[window.__bench.tops.length - 1][1] : '',
  }));
  const keys = scripted ? await typeKeys(page, tree.keys) : [];
  await context.close();
  return { ...times, keys };
}

async function typeKeys(page, queries) {
  const keys = [];
  for (const query of queries) {
    await page.fill('#search', '');
    await page.focus('#search');
    await pause(200);
    for (const key of query) {
      await page.keyboard.press(key);
      keys.push(await page.evaluate(() => window.__bench.pending));
      await pause(30);
    }
  }
  return keys;
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}
const median = (values) => percentile(values, 50);
const ms = (value) => `${Number.isNaN(value) ? '     -' : value.toFixed(0).padStart(6)} ms`;

async function benchTree(browser, tree, index) {
  const pages = treePages(index);
  const html = readFileSync(index, 'utf8');
  const entries = (html.match(/^my_link\[/gm) ?? []).length;
  const block = html.indexOf(END) - html.indexOf(BEGIN);
  console.log(`\n${tree.name}: ${entries} entries, block ${(block / 1e6).toFixed(1)} MB, first query "${tree.first}"`);
  await measure(browser, pathToFileURL(pages.floor).href, tree, false); // warms the browser up
  const names = Object.keys(pages);
  const results = Object.fromEntries(names.map((name) => [name, []]));
  for (let round = 1; round <= rounds; round++) {
    for (const name of names) {
      const result = await measure(browser, pathToFileURL(pages[name]).href, tree, name !== 'floor');
      results[name].push(result);
      console.log(`  round ${round} ${name.padEnd(8)} first paint ${ms(result.paint)}, parsed ${ms(result.parsed)}` +
        (name === 'floor' ? '' : `, first answer ${ms(result.answer)}, final top row ${ms(result.finalTop)}, ranked ${ms(result.ready)}`));
    }
  }
  const figure = (name, key) => median(results[name].map((result) => result[key]));
  const floorPaint = figure('floor', 'paint');
  const floorRead = figure('floor', 'parsed');
  const scripted = names.filter((name) => name !== 'floor');
  console.log(`\n  ${tree.name}, medians of ${rounds}; the floor reads the block in ${ms(floorRead).trim()} and paints first at ${ms(floorPaint).trim()}`);
  console.log(`  ${''.padEnd(22)}${scripted.map((name) => `${name.padStart(10)}  x floor`).join('   ')}`);
  const rows = [['first paint', 'paint', floorPaint], ['parsed', 'parsed', floorRead], ['first answer', 'answer', floorRead],
    ['final top row', 'finalTop', floorRead], ['ranked', 'ready', floorRead]];
  for (const [label, key, floor] of rows) {
    console.log(`  ${label.padEnd(22)}${scripted.map((name) => `${ms(figure(name, key))}  ${(figure(name, key) / floor).toFixed(2).padStart(5)}`).join('   ')}`);
  }
  console.log(`  ${'keystroke p95'.padEnd(22)}${scripted.map((name) => `${ms(percentile(results[name].flatMap((r) => r.keys), 95))}       `).join('   ')}`);
  for (const name of scripted) {
    const tops = new Set(results[name].map((result) => result.top));
    if (tops.size > 1) console.log(`  ${name}: the final top row differs between rounds: ${[...tops].join(', ')}`);
  }
  console.log(`  final top row: ${results.shipped[0].top}`);
  const shipped = (key) => figure('shipped', key);
  console.log(`  goals: ranked <= 1.3 x floor ${shipped('ready') <= 1.3 * floorRead ? 'met' : 'NOT met'},` +
    ` final top row <= 1.3 x floor ${shipped('finalTop') <= 1.3 * floorRead ? 'met' : 'NOT met'},` +
    ` first paint <= 100 ms ${shipped('paint') <= 100 ? 'met' : 'NOT met'},` +
    ` keystroke p95 <= 20 ms ${percentile(results.shipped.flatMap((r) => r.keys), 95) <= 20 ? 'met' : 'NOT met'}`);
}

const browser = await chromium.launch(LAUNCH);
for (const tree of TREES) {
  const folder = join(args.out, tree.name);
  mkdirSync(folder, { recursive: true });
  let pages;
  if (tree.name === 'generated') {
    pages = generatedPages(join(folder, 'tree'));
  } else {
    if (!existsSync(args.manual)) {
      console.log(`\n${tree.name}: left out, ${args.manual} is not there (apt-get install libstdc++-12-doc)`);
      continue;
    }
    pages = htmlPages(args.manual);
  }
  const index = join(folder, 'index.html');
  buildIndex(index, pages);
  console.log(`\n${tree.name}: ${pages.length} pages, index ${(statSync(index).size / 1e6).toFixed(1)} MB`);
  await benchTree(browser, tree, index);
}
await browser.close();

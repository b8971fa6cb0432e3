// Tries the shipped index page on real manuals, as their readers would. Run by hand
// after a build (scripts/setup --tests):
//
//   node bench/manuals/manual-queries.mjs [--out DIR] [--only NAME] [--vestrel EXE] [--template HTML] [--settings INI]
//
// The manuals are Debian's documentation packages: postgresql-doc-15, python3-doc and
// libstdc++-12-doc (apt-get install them); a manual whose package is not installed is
// skipped, with a line that says so. Each manual is indexed whole (every *.html under its
// root) with `vestrel --new`, the shipped template and the shipped settings; the built
// index page is opened from file:// in headless Chromium, and each query of
// queries.json is typed into it. When the page has settled (<main> and the results
// without aria-busy, the count written), the rows' targets are read; the query's rank
// is that of the first row whose target is one of its pages (at its anchor when one is
// given). Printed per query: the rank, or "miss" and the first three rows; per manual:
// the queries answered in the top 3 (and of them those of round 2, written down later),
// the mean reciprocal rank, the entries, and the Save's CPU seconds and wall time.

import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(join(root, 'tests/browser/package.json'));
const { chromium } = require('playwright-core');

const { values: args } = parseArgs({
  options: {
    out: { type: 'string', default: '/tmp/manual-queries' },
    only: { type: 'string' },
    vestrel: { type: 'string', default: join(root, 'build/vestrel/vestrel') },
    template: { type: 'string', default: join(root, 'vestrel/TemplateIndex/search.html') },
    settings: { type: 'string', default: join(root, 'vestrel/setfind.ini') },
  },
});

const LAUNCH = {
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'],
};
const QUERY_TIMEOUT = 60000;

function htmlPages(folder) {
  const pages = [];
  for (const entry of readdirSync(folder, { withFileTypes: true })) {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) pages.push(...htmlPages(path));
    else if (entry.name.endsWith('.html')) pages.push(path);
  }
  return pages.sort();
}

// Builds the index; its CPU seconds (user + system) and wall seconds from /usr/bin/time.
function buildIndex(manualRoot, output) {
  const pages = htmlPages(manualRoot);
  const command = ['-f', '%U %S %e', args.vestrel, '--new', output, '--template', args.template,
    '--settings', args.settings, ...pages];
  const run = spawnSync('/usr/bin/time', command, { encoding: 'utf8', timeout: 600000 });
  if (run.status !== 0) throw new Error(`vestrel failed (${run.status}): ${run.error ?? run.stderr}`);
  const [user, system, wall] = run.stderr.trim().split('\n').pop().split(' ').map(Number);
  return { pages: pages.length, cpu: user + system, wall };
}

// Types a query into the settled page; the rows shown: their targets (as file paths
// with their anchors) and texts.
async function ask(page, query) {
  await page.fill('#search', '');
  await page.fill('#search', query);
  await page.waitForFunction((said) => {
    const results = document.querySelector('#results');
    return !document.querySelector('main').hasAttribute('aria-busy') &&
      !results.hasAttribute('aria-busy') && document.querySelector('#status').textContent.endsWith(said);
  }, `\u201c${query}\u201d.`, { polling: 50, timeout: QUERY_TIMEOUT });
  return page.$$eval('#results > li', (items) => items.map((item) => {
    const link = item.querySelector('a');
    return { href: link ? link.href : '', text: item.textContent.replace(/\s+/g, ' ').trim() };
  }));
}

// One more than the number of the block's last link element, as the page counts them.
function entryCount(html) {
  const at = html.lastIndexOf('\nmy_link[');
  return at < 0 ? 0 : Number.parseInt(html.slice(at + 9, at + 21), 10) + 1;
}

function targetOf(href) {
  if (!href.startsWith('file:')) return { path: href, anchor: '' };
  const url = new URL(href);
  return { path: decodeURIComponent(url.pathname), anchor: decodeURIComponent(url.hash.slice(1)) };
}

function rankOf(rows, manualRoot, query) {
  const wanted = query.pages.map((page) => join(manualRoot, page));
  for (let i = 0; i < rows.length; i++) {
    const target = targetOf(rows[i].href);
    if (wanted.includes(target.path) && (!query.anchor || target.anchor === query.anchor)) return i + 1;
  }
  return 0;
}

async function tryManual(browser, manual) {
  const manualRoot = manual.root;
  if (!existsSync(manualRoot)) {
    console.log(`\n${manual.name}: skipped, ${manualRoot} is not there (apt-get install ${manual.package})`);
    return null;
  }
  const folder = join(args.out, manual.name);
  mkdirSync(folder, { recursive: true });
  const output = join(folder, 'index.html');
  const built = buildIndex(manualRoot, output);
  const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
  await page.goto(pathToFileURL(output).href, { timeout: 600000 });
  await page.waitForSelector('main:not([aria-busy])', { timeout: 600000 });
  const entries = entryCount(readFileSync(output, 'utf8'));
  console.log(`\n${manual.name}: ${built.pages} pages, ${entries} entries, index ${(statSync(output).size / 1e6).toFixed(1)} MB, ` +
    `build ${built.cpu.toFixed(2)} s CPU (${built.wall.toFixed(2)} s wall)`);
  let top3 = 0;
  let reciprocal = 0;
  const byKind = new Map();
  const laterTop3 = { top3: 0, all: 0 };
  for (const query of manual.queries) {
    const rows = await ask(page, query.q);
    const rank = rankOf(rows, manualRoot, query);
    if (rank >= 1 && rank <= 3) top3++;
    if (rank) reciprocal += 1 / rank;
    const kind = byKind.get(query.kind) ?? { top3: 0, all: 0 };
    kind.all++;
    if (rank >= 1 && rank <= 3) kind.top3++;
    byKind.set(query.kind, kind);
    if (query.round === 2) {
      laterTop3.all++;
      if (rank >= 1 && rank <= 3) laterTop3.top3++;
    }
    const label = `${query.kind.padEnd(10)} ${JSON.stringify(query.q).padEnd(36)}`;
    if (rank >= 1 && rank <= 3) {
      console.log(`  ${label} ${rank}`);
    } else {
      console.log(`  ${label} ${rank ? `rank ${rank}` : 'miss'} of ${rows.length} rows; the first three:`);
      for (const row of rows.slice(0, 3)) {
        const target = targetOf(row.href);
        const shown = target.path.startsWith(manualRoot) ? relative(manualRoot, target.path) : target.path;
        console.log(`      ${shown}${target.anchor ? `#${target.anchor}` : ''}  |  ${row.text.slice(0, 110)}`);
      }
    }
  }
  await page.close();
  const count = manual.queries.length;
  const kinds = [...byKind].map(([kind, k]) => `${kind} ${k.top3}/${k.all}`).join(', ');
  console.log(`  ${manual.name}: top 3 ${top3} of ${count}, MRR ${(reciprocal / count).toFixed(2)}; ${kinds}; ` +
    `of the queries of round 2, ${laterTop3.top3} of ${laterTop3.all} in the top 3`);
  return { name: manual.name, count, top3, mrr: reciprocal / count, entries, cpu: built.cpu };
}

const { manuals } = JSON.parse(readFileSync(join(dirname(fileURLToPath(import.meta.url)), 'queries.json'), 'utf8'));
const browser = await chromium.launch(LAUNCH);
const summary = [];
try {
  for (const manual of manuals) {
    if (args.only && manual.name !== args.only) continue;
    const result = await tryManual(browser, manual);
    if (result) summary.push(result);
  }
} finally {
  await browser.close();
}
console.log('\n| manual | queries | top 3 | MRR | entries | build CPU s |\n|---|---|---|---|---|---|');
for (const m of summary) {
  console.log(`| ${m.name} | ${m.count} | ${m.top3} | ${m.mrr.toFixed(2)} | ${m.entries} | ${m.cpu.toFixed(2)} |`);
}

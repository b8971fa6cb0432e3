// Quorvin's shipped export templates in headless Chromium. Exports the example class
// document with each template through the batch mode, then reads the pages as a
// browser would, in the light and the dark colour scheme: axe-core finds nothing to
// report, every page has a title of its own, the dark scheme is applied, and only the
// navigation that the export writes looks like buttons.
//
//   node export-pages.test.mjs --quorvin EXE --document INI --templates DIR

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';
import { launchBrowser } from './browser.mjs';

let axeSource;
try {
  axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
} catch {
  console.error('axe-core is missing: run scripts/setup --tests (npm ci in tests/browser).');
  process.exit(1);
}

const { values: args } = parseArgs({
  options: {
    quorvin: { type: 'string' },
    document: { type: 'string' },
    templates: { type: 'string' },
  },
});
for (const name of ['quorvin', 'document', 'templates']) {
  if (!args[name]) throw new Error(`--${name} is required`);
}

const templates = ['modern.html', 'plain.html'];
const schemes = ['light', 'dark'];
const classPage = 'TRingBuffer.html';
const pageTitles = {
  'TRingBuffer.html': 'TRingBuffer',
  'TRingBuffer_Functions.html': 'TRingBuffer \u2013 Functions',
  'TRingBuffer_Properties.html': 'TRingBuffer \u2013 Properties',
  'TRingBuffer_Events.html': 'TRingBuffer \u2013 Events',
};

// A document whose code lines hold runs of spaces and tabs, aligned as code is.
const codeLines = [
  'int  a   = 1;    // three spaces before this',
  '\tif (a)\t\t// two tabs',
  '\t\treturn  a;',
  '    // four spaces, then  two',
];
const codeDocument = ['headerfile=code.h', 'functionsname=Functions', 'linesintroduce=0', 'class=TCode',
  '{{..ITEM..3.1415927???}}f=Run', '<HTML>Runs it:', ...codeLines, '<HTML>and stops.',
  '{{..END..3.1415927???}}', '{{..END..3.1415927???}}', '{{..END..3.1415927???}}',
  '{{..END..3.1415927???}}', ''].join('\n');

// Rules that only the generated markup could satisfy, which no template can change:
// the table of contents of an item page is a run of <LI> without a list around it,
// and the generated headings begin at <H2>, with no <H1> to stand above them.
const rulesTheMarkupBreaks = ['listitem', 'page-has-heading-one'];

const work = mkdtempSync(join(tmpdir(), 'quorvin-export-pages-'));
const folderOf = (template) => join(work, template.replace('.html', ''));
let browser;
let page;

before(async () => {
  for (const template of templates) {
    const run = spawnSync(args.quorvin, ['--export', args.document, '--output', folderOf(template),
      '--template', join(args.templates, template)], { encoding: 'utf8', timeout: 60000 });
    assert.equal(run.error, undefined, `quorvin did not run: ${run.error}`);
    assert.equal(run.stderr, '', 'quorvin printed a message');
    assert.equal(run.status, 0, 'quorvin exit status');
  }
  writeFileSync(join(work, 'TCode.ini'), codeDocument);
  for (const template of templates) {
    const run = spawnSync(args.quorvin, ['--export', join(work, 'TCode.ini'), '--output',
      join(work, `code-${template}`), '--template', join(args.templates, template)],
    { encoding: 'utf8', timeout: 60000 });
    assert.equal(run.stderr, '', 'quorvin printed a message');
  }
  browser = await launchBrowser();
  page = await browser.newPage();
});

after(async () => {
  await browser?.close();
  rmSync(work, { recursive: true, force: true });
});

// Shows a page of the export in `scheme`, on screen.
async function open(template, name, scheme) {
  await page.emulateMedia({ media: 'screen', colorScheme: scheme });
  await page.goto(pathToFileURL(join(folderOf(template), name)).href);
}

// Relative luminance of a CSS rgb() colour, from 0 (black) to 1 (white).
function luminance(color) {
  const [r, g, b] = color.match(/[\d.]+/g).slice(0, 3).map((v) => {
    const c = Number(v) / 255;
    return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

test('the export writes the class page and one page for each kind', () => {
  // With the record of the pages written, which the shipped templates ask for.
  for (const template of templates) {
    assert.deepEqual(readdirSync(folderOf(template)).sort(),
      [...Object.keys(pageTitles), 'TRingBuffer.quorvin-pages'].sort(), template);
  }
});

test('axe-core finds no violation in light and dark', async () => {
  const found = [];
  for (const template of templates) {
    for (const name of Object.keys(pageTitles)) {
      await open(template, name, 'light');
      await page.addScriptTag({ content: axeSource });
      for (const scheme of schemes) {
        await page.emulateMedia({ colorScheme: scheme });
        const violations = await page.evaluate(async (skipped) => {
          const rules = Object.fromEntries(skipped.map((id) => [id, { enabled: false }]));
          const result = await window.axe.run(document, { rules });
          return result.violations.map((v) =>
            `${v.id} x${v.nodes.length}: ${v.nodes[0].target.join(' ')}`);
        }, rulesTheMarkupBreaks);
        for (const violation of violations) found.push(`${template} ${name} ${scheme}: ${violation}`);
      }
    }
  }
  assert.deepEqual(found, []);
});

test('every page has a title of its own', async () => {
  for (const template of templates) {
    const titles = {};
    for (const name of Object.keys(pageTitles)) {
      await open(template, name, 'light');
      titles[name] = await page.title();
    }
    assert.deepEqual(titles, pageTitles, template);
  }
});

test('the dark scheme gives light text on a dark page, and the light one the reverse', async () => {
  for (const template of templates) {
    const colours = {};
    for (const scheme of schemes) {
      await open(template, classPage, scheme);
      colours[scheme] = await page.evaluate(() => {
        const main = document.querySelector('main');
        // The first element up from <main> with a background of its own.
        let painted = main;
        while (painted && getComputedStyle(painted).backgroundColor === 'rgba(0, 0, 0, 0)') {
          painted = painted.parentElement;
        }
        return {
          text: getComputedStyle(main).color,
          background: painted ? getComputedStyle(painted).backgroundColor : 'rgb(255, 255, 255)',
        };
      });
    }
    assert.ok(luminance(colours.dark.background) < 0.05, `${template} dark: ${colours.dark.background}`);
    assert.ok(luminance(colours.dark.text) > 0.5, `${template} dark: ${colours.dark.text}`);
    assert.ok(luminance(colours.light.background) > 0.8, `${template} light: ${colours.light.background}`);
    assert.ok(luminance(colours.light.text) < 0.05, `${template} light: ${colours.light.text}`);
  }
});

test('modern: only the navigation the export writes is a pill; links in the text are underlined', async () => {
  const cases = [
    // [page, link text, a pill]
    [classPage, 'Properties', true],
    [classPage, 'Events', true],
    ['TRingBuffer_Functions.html', 'Back to TRingBuffer', true],
    ['TRingBuffer_Functions.html', 'Top', true],
    ['TRingBuffer_Functions.html', 'OnFull', false],
    ['TRingBuffer_Functions.html', 'Capacity', false],
    ['TRingBuffer_Properties.html', 'Count', false],
  ];
  for (const scheme of schemes) {
    for (const [name, text, pill] of cases) {
      await open('modern.html', name, scheme);
      const styles = await page.$$eval('main a', (links, wanted) => links
        .filter((link) => link.textContent === wanted)
        .map((link) => {
          const style = getComputedStyle(link);
          return { pill: parseFloat(style.borderTopLeftRadius) > 0,
            underlined: style.textDecorationLine.includes('underline') };
        }), text);
      assert.ok(styles.length > 0, `${name}: no link "${text}"`);
      for (const style of styles) {
        assert.deepEqual(style, { pill, underlined: !pill }, `${scheme} ${name}: "${text}"`);
      }
    }
  }
});

test('modern: printed pages leave out the navigation and print dark on white', async () => {
  await open('modern.html', 'TRingBuffer_Functions.html', 'dark');
  await page.emulateMedia({ media: 'print', colorScheme: 'dark' });
  const printed = await page.evaluate(() => ({
    back: getComputedStyle(document.querySelector('h3 + a')).display,
    top: getComputedStyle(document.querySelector('a[href="#000"]')).display,
    text: getComputedStyle(document.querySelector('main')).color,
  }));
  assert.deepEqual(printed, { back: 'none', top: 'none', text: 'rgb(0, 0, 0)' });
});

test('code lines keep every space and tab: what a reader selects and copies is the code', async () => {
  for (const template of templates) {
    for (const scheme of schemes) {
      await page.emulateMedia({ media: 'screen', colorScheme: scheme });
      await page.goto(pathToFileURL(join(work, `code-${template}`, 'TCode_Functions.html')).href);
      const shown = await page.evaluate(() => {
        const block = document.querySelector('pre');
        const range = document.createRange();
        range.selectNodeContents(block);
        const selection = window.getSelection();
        selection.removeAllRanges();
        selection.addRange(range);
        return { copied: selection.toString(), fixedWidth: getComputedStyle(block).fontFamily };
      });
      assert.equal(shown.copied, codeLines.join('\n'), `${template} ${scheme}`);
      assert.match(shown.fixedWidth, /mono/i, `${template}: a fixed-width font`);
    }
  }
});

test('every link into a page of the export leads to an anchor there', async () => {
  for (const template of templates) {
    const folder = folderOf(template);
    const missing = [];
    for (const name of Object.keys(pageTitles)) {
      await open(template, name, 'light');
      const links = await page.$$eval('main a[href]', (as) => as.map((a) => a.getAttribute('href')));
      for (const href of links) {
        const [file, anchor] = href.split('#');
        const target = file || name;
        assert.ok(Object.keys(pageTitles).includes(target), `${name}: ${href} leads out of the export`);
        if (anchor === undefined) continue;
        await page.goto(pathToFileURL(join(folder, target)).href);
        const found = await page.evaluate((wanted) =>
          document.getElementsByName(wanted).length + (document.getElementById(wanted) ? 1 : 0), anchor);
        if (found === 0) missing.push(`${template} ${name}: ${href}`);
        await open(template, name, 'light');
      }
    }
    assert.deepEqual(missing, []);
  }
});

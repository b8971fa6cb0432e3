// A header whose file name is HTML that would run a script, imported by the batch
// mode and exported with each shipped template, then opened in headless Chromium: the
// class page shows the name as text, and nothing of it runs.
//
//   node header-name.test.mjs --quorvin EXE --templates DIR

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';

import { launchBrowser, watchedPage } from './browser.mjs';

const { values: args } = parseArgs({
  options: { quorvin: { type: 'string' }, templates: { type: 'string' } },
});
for (const name of ['quorvin', 'templates']) {
  if (!args[name]) throw new Error(`--${name} is required`);
}

// Each name, if its markup ran, would set window.ran to its number.
const headers = ['<HTML><svg onload=window.ran=1>.h', '<HTML><img src=x onerror=window.ran=2>.h'];
const templates = ['modern.html', 'plain.html'];
const work = mkdtempSync(join(tmpdir(), 'quorvin-header-name-'));
let browser;
let page;
const pageErrors = [];
const dialogs = [];

function quorvin(folder, ...command) {
  const run = spawnSync(args.quorvin, command, { cwd: folder, encoding: 'utf8', timeout: 60000 });
  assert.equal(run.error, undefined, `quorvin did not run: ${run.error}`);
  return run;
}

before(async () => {
  browser = await launchBrowser();
  page = await watchedPage(browser, pageErrors, dialogs);
});

after(async () => {
  await browser?.close();
  rmSync(work, { recursive: true, force: true });
});

test('a header named as HTML shows its name as text and runs nothing', async () => {
  for (const [n, header] of headers.entries()) {
    for (const template of templates) {
      const folder = mkdtempSync(join(work, 'class-'));
      writeFileSync(join(folder, header), 'class TVictim {\n public:\n  void Run();\n};\n');
      const imported = quorvin(folder, '--import', header, 'TVictim.ini');
      assert.equal(imported.stderr, '', header);
      const exported = quorvin(folder, '--export', 'TVictim.ini', '--template', join(args.templates, template));
      assert.equal(exported.stderr, '', `${header} with ${template}`);
      await page.goto(pathToFileURL(join(folder, 'TVictim.html')).href);
      await page.waitForLoadState('load');
      assert.equal(await page.evaluate(() => window.ran), undefined, `${header} with ${template} ran`);
      assert.ok((await page.textContent('body')).includes(header), `${header} as text with ${template}`);
      assert.equal(await page.locator('svg, img').count(), 0, `${n}: no element of the name`);
    }
  }
  assert.deepEqual(dialogs, []);
  assert.deepEqual(pageErrors, []);
});

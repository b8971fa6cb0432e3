// Builds the shipped index page, ../TemplateIndex/search.html, from the files of this
// folder: the page's frame (search.html here), whose lines "@inline FILE" are replaced
// by that file of this folder, indented as the line is. The result is one file, as a Save copies only the template,
// and it works from file:// with no server.
//
// A Save copies the template one line at a time: a line longer than 2046 bytes fails
// the Save, and empty lines and lines that begin with ";" are left out. The built page
// has no empty lines, so that what the tests open is what every Save writes, and the
// build stops on a line of the other two kinds.
//
//   node build-page.mjs             writes ../TemplateIndex/search.html
//   node build-page.mjs --check     fails when that file is not what the sources give
//   node build-page.mjs --output F  writes F instead

import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

const here = dirname(fileURLToPath(import.meta.url));
const shipped = join(here, '..', 'TemplateIndex', 'search.html');

// The longest line, in bytes, that a Save copies.
const LONGEST_LINE = 2046;
const BLOCK_START = '//...here update...//';
const BLOCK_END = '//...end here update...//';
const INLINE = /^(\s*)@inline (\S+)$/;

// The lines of src/`name`, each "@inline" line replaced by its file.
function expand(name, indent = '') {
  const text = readFileSync(join(here, name), 'utf8').replace(/\n$/, '');
  return text.split('\n').flatMap((line) => {
    const inline = INLINE.exec(line);
    if (inline) return expand(inline[2], indent + inline[1]);
    return [line === '' ? '' : indent + line];
  });
}

// What a Save's line copy would break or change in `lines`; empty when nothing.
export function copyProblems(lines) {
  const problems = [];
  lines.forEach((line, i) => {
    const where = `line ${i + 1}`;
    if (Buffer.byteLength(line, 'utf8') > LONGEST_LINE) problems.push(`${where} is longer than ${LONGEST_LINE} bytes`);
    if (line.startsWith(';')) problems.push(`${where} begins with ";", which a Save leaves out`);
    if (line === '') problems.push(`${where} is empty, which a Save leaves out`);
  });
  const starts = lines.filter((line) => line.includes(BLOCK_START)).length;
  const ends = lines.filter((line) => line.includes(BLOCK_END)).length;
  if (starts !== 1 || ends !== 1) problems.push(`the update block's marker lines are there ${starts} and ${ends} times, not once each`);
  else if (lines.findIndex((line) => line.includes(BLOCK_END)) < lines.findIndex((line) => line.includes(BLOCK_START)))
    problems.push('the update block ends before it starts');
  return problems;
}

export function buildPage() {
  const lines = expand('search.html').filter((line) => line !== '');
  const problems = copyProblems(lines);
  if (problems.length) throw new Error(`the built page would not survive a Save:\n  ${problems.join('\n  ')}`);
  return lines.join('\n') + '\n';
}

function main() {
  const { values } = parseArgs({ options: { check: { type: 'boolean' }, output: { type: 'string' } } });
  const page = buildPage();
  if (!values.check) {
    writeFileSync(values.output ?? shipped, page);
    return;
  }
  // Built to a file of its own and compared, as the shipped file is read.
  const work = mkdtempSync(join(tmpdir(), 'index-page-build-'));
  try {
    const built = join(work, 'search.html');
    writeFileSync(built, page);
    if (readFileSync(built, 'utf8') !== readFileSync(shipped, 'utf8')) {
      console.error(`${shipped} is not what its sources build: run node ${join(here, 'build-page.mjs')}`);
      process.exitCode = 1;
    }
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  try {
    main();
  } catch (error) {
    console.error(error.message);
    process.exitCode = 1;
  }
}

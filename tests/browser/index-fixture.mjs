// Writes index pages for the browser tests without Vestrel: the update block as Save
// writes it (the key lines, the page list, each page's own entry, one entry per link,
// the list of marked pages), put into a template between its two marker lines. Tests
// describe pages and links as data, so that each case shows the arrays it needs.

import { readFileSync, writeFileSync } from 'node:fs';

const BEGIN = '//...here update...//';
const END = '//...end here update...//';

// A text as a JavaScript string literal the way Save writes it: backslashes doubled,
// the quote escaped, and nothing that could end the script.
export function literal(text, quote = '"') {
  return quote + text
    .replaceAll('\\', '\\\\')
    .replaceAll(quote, `\\${quote}`)
    .replace(/<(\/script|!--|script)/gi, (all, rest) => `<\\${rest}`) + quote;
}

const fileName = (path) => path.slice(path.lastIndexOf('/') + 1);

// The block for `pages`: [{ name, title?, mark?, links: [[target, text, shown?]],
// summaries?: [[target, first sentence]] }].
// `title` is the index text of the page's own entry (the file name when absent, as
// when Save does not read titles); `shown` is the link text as written in the page
// (the index text when absent). `extra` lines go at the end of the block, as a hand
// that edits it might put them.
// `places` writes the key line of a Save that reads places whole; `titles`, [[name,
// title]], the entries that name pages not listed, after those of the pages.
export function indexBlock(pages, extra = [], { places = false, titles = [] } = {}) {
  const lines = [BEGIN, '//index=my_indexs', '//link=my_link', '//linkname=my_linkname',
    '//linktofiles=my_linkfiles', '//filenames=my_filenames', ...(places ? ['//places=1'] : []),
    '//...name files in index...//'];
  for (const page of pages) lines.push(`//${page.name}`);
  lines.push('//...end name files in index...//', '//...introduce files in index...//',
    '//...better better...//');
  pages.forEach((page, i) => { if (page.mark !== undefined) lines.push(`//${i}`, `//${page.mark}`); });
  lines.push('//...end introduce files in index...//', '//...YES files in index...//');
  pages.forEach((page, i) => { if (page.mark !== undefined) lines.push(`//${i}`); });
  lines.push('//...end YES files in index...//');
  pages.forEach((page, i) => lines.push(`my_filenames[${i}] = ${literal(page.name)};`));
  let n = 0;
  const entry = (target, shown, text) => {
    lines.push(`my_link[${n}] = ${literal(target)};`, `my_linkname[${n}] = ${literal(shown)};`,
      `my_indexs[${n}] = ${literal(text)};`);
    n++;
  };
  for (const page of pages) {
    const file = fileName(page.name);
    entry(page.name, `File - ${file}`, page.title ?? file.replaceAll('"', ''));
    for (const [target, text, shown] of page.links ?? []) entry(target, `${file} - ${shown ?? text}`, text);
    for (const [target, sentence] of page.summaries ?? []) entry(target, `Summary - ${sentence}`, sentence);
  }
  for (const [name, title] of titles) entry(name, `Title - ${fileName(name)}`, title);
  lines.push('var my_linkfiles = "";');
  for (const page of pages.filter((p) => p.mark !== undefined)) {
    lines.push(`my_linkfiles += '<a href="${page.name}">${fileName(page.name)}</a> - ${page.mark}<BR>';`);
  }
  lines.push(...extra, END);
  return lines.join('\n');
}

// Writes `path`: `template` (a file) with its update block replaced by that of `pages`.
export function writeIndex(path, template, pages, extra = [], options = {}) {
  const html = readFileSync(template, 'utf8');
  const begin = html.indexOf(BEGIN);
  const end = html.indexOf(END) + END.length;
  if (begin < 0 || end < begin) throw new Error(`${template} has no update block`);
  writeFileSync(path, html.slice(0, begin) + indexBlock(pages, extra, options) + html.slice(end));
}

// The shipped template with its update block moved into an ordinary script in the
// head, as a user's own template may keep it.
export function blockInHead(template) {
  const html = readFileSync(template, 'utf8');
  const data = /<script type="text\/x-index-data"[^>]*>\n(\/\/\.\.\.here update[\s\S]*?end here update\.\.\.\/\/)\n<\/script>\n/;
  const block = html.match(data);
  if (!block) throw new Error(`${template} has no data script`);
  return html.replace(data, '').replace('</head>', `<script>\n${block[1]}\n</script>\n</head>`);
}

// The index worker without a browser: the update block in parts, as the browser reads
// the page, gives the rows and answers that the whole block gives, and the arrays a
// script filled give the same again.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { MessageChannel } from 'node:worker_threads';
import { indexBlock } from '../../../tests/browser/index-fixture.mjs';
import { loadScripts } from './page-scripts.mjs';

const SOURCES = ['constants.js', 'slices.js', 'folding.js', 'index-state.js', 'block.js', 'targets.js', 'ranking.js',
  'matching.js', 'spelling.js', 'worker.js'];

// The workers started, each stopped at the end whatever a test left: an open channel
// would keep the tests from ending.
const started = [];
after(() => started.forEach((worker) => worker.stop()));

// A worker's scripts in a context of their own; `send` posts a message to it and
// `next(type, serial)` waits for its next message of that type (an answer to that search).
function startWorker() {
  const messages = [];
  let wake = null;
  const self = { postMessage: (message) => {
    // Only the types that the page tells apart (protocol.js).
    assert.ok(['read', 'answer', 'ready', 'pageTitles'].includes(message.type), JSON.stringify(message).slice(0, 80));
    messages.push(message);
    wake?.();
  } };
  const context = loadScripts(SOURCES, { self, MessageChannel, performance, URL });
  const next = async (type, serial) => {
    for (;;) {
      const at = messages.findIndex((message) => message.type === type &&
        (serial === undefined || message.serial === serial));
      // As a message between threads, made of the receiver's own objects.
      if (at >= 0) return structuredClone(messages.splice(at, 1)[0]);
      await new Promise((done, fail) => {
        const late = setTimeout(() => fail(new Error(`no "${type}" message from the worker`)), 10000);
        wake = () => { clearTimeout(late); done(); };
      });
    }
  };
  const send = (message) => self.onmessage({ data: message });
  const stop = () => context.channel.port1.close();
  send({ type: 'start', base: 'file:///help/index.html' });
  const worker = { send, next, stop, context };
  started.push(worker);
  return worker;
}

// Pages with links across them, a page's own entries, anchors and a target that is not a page.
const pages = Array.from({ length: 30 }, (_, p) => ({
  name: `ref/p${p}.htm`,
  title: p % 3 ? `Page ${p} \u2014 Manual` : undefined,
  mark: p === 4 ? 'Start' : undefined,
  links: Array.from({ length: 40 }, (_, l) => [`ref/p${(p * 7 + l) % 30}.htm${l % 4 ? `#m${l}` : ''}`, `Member ${l % 13} of part ${p % 5}`]),
}));
pages[2].links.push(['style.css', 'Member style'], ['ref/p9.htm', 'Vector &amp; matrix', 'Vector &amp; matrix']);
// A place named with a scope long before the rows of its name's last part are made.
pages[0].links.push(['ref/p15.htm#m5', 'ns::Member 5 of part 0']);
const block = `\n${indexBlock(pages)}\n`;

// Everything the page is given: the ready message and the answers to some queries.
async function everything(worker) {
  const ready = await worker.next('ready');
  const answers = [];
  for (const [serial, query] of ['member', 'member 1 of part 3', 'vector', 'membr', 'page 7', 'zzz'].entries()) {
    worker.send({ type: 'search', serial, query, from: 0, count: 25 });
    answers.push(await worker.next('answer', serial));
  }
  worker.send({ type: 'titles', addresses: ['ref/p4.htm', 'ref/p3.htm#x', 'elsewhere.htm'] });
  const { titles } = await worker.next('pageTitles');
  worker.stop();
  return { ready, answers, titles };
}

async function inParts(sizes) {
  const worker = startWorker();
  for (let at = 0, k = 0; at < block.length; at += sizes[k++ % sizes.length]) {
    worker.send({ type: 'text', text: block.slice(at, at + sizes[k % sizes.length]) });
  }
  worker.send({ type: 'end' });
  return everything(worker);
}

test('the block read in parts of any size gives what it gives read whole', async () => {
  const whole = await inParts([block.length]);
  assert.equal(whole.ready.entries, 30 * 41 + 3);
  assert.equal(whole.ready.shared, 'Manual');
  assert.deepEqual([whole.titles[0], whole.titles[2]], ['Page 4', 'elsewhere.htm']);
  assert.deepEqual(whole.answers[2].rows.map((row) => [row.display, row.target]),
    [['Vector &amp; matrix', 'file:///help/ref/p9.htm']]);
  assert.ok(whole.answers[3].rows.length > 0, 'near matches');
  for (const sizes of [[1], [7, 300, 2], [4096], [block.length - 5, 5]]) {
    assert.deepEqual(await inParts(sizes), whole, `parts of ${sizes}`);
  }
});

test('arrays that a script filled, and a block in another order, give the same', async () => {
  const whole = await inParts([block.length]);
  const worker = startWorker();
  const reader = worker.context.blockReader();
  for (const line of block.split('\n')) worker.context.readLine(reader, line);
  worker.send({ type: 'arrays', arrays: worker.context.arraysNamed(reader.values, worker.context.DEFAULT_NAMES) });
  assert.deepEqual(await everything(worker), whole);
  // The page list after the entries: the rows are made again once the block is in.
  const lines = block.split('\n');
  const names = lines.filter((line) => line.startsWith('my_filenames['));
  const reordered = lines.filter((line) => !line.startsWith('my_filenames[')).join('\n') + '\n' + names.join('\n');
  const later = startWorker();
  later.send({ type: 'text', text: reordered });
  later.send({ type: 'end' });
  assert.deepEqual(await everything(later), whole);
});

test('while the block loads, a search is answered from the entries read so far', async () => {
  const worker = startWorker();
  const cut = block.indexOf('my_link[600]');
  worker.send({ type: 'text', text: block.slice(0, cut) });
  // The worker reads in slices and says how far it has come after each.
  while ((await worker.next('read')).entries < 600);
  worker.send({ type: 'search', serial: 30, query: 'member 1', from: 0, count: 5 });
  const early = await worker.next('answer', 30);
  assert.equal(early.read, 600);
  assert.equal(early.rows.length, 5);
  assert.ok(early.total > 5 && early.rows.every((row) => /member/i.test(row.text) && row.text.includes('1')), 'matches so far');
  // The last query is answered again as more rows come in, without being asked again.
  worker.send({ type: 'text', text: block.slice(cut) });
  const again = await worker.next('answer', 30);
  assert.ok(again.read > 600, `read ${again.read}`);
  worker.send({ type: 'end' });
  const { answers } = await everything(worker);
  assert.equal(answers[0].read, -1);
});

test('while the block loads, the first rows are those the whole index would give for the entries read so far', async () => {
  // As the page draws a row: what it says, where it leads, and where it was found.
  const shape = (answer) => [answer.total, answer.rows.map((row) => [row.text, row.target, row.sources, row.source,
    (row.spots ?? []).map((spot) => spot.target)])];
  for (const places of [false, true]) {
    const text = `\n${indexBlock(pages, [], { places })}\n`;
    const cut = text.indexOf('my_link[600]');
    const loading = startWorker();
    // Asked early on, and answered again as rows come in.
    const early = text.indexOf('my_link[300]');
    loading.send({ type: 'text', text: text.slice(0, early) });
    while ((await loading.next('read')).entries < 300);
    loading.send({ type: 'search', serial: 99, query: 'member 5', from: 0, count: 25 });
    loading.send({ type: 'text', text: text.slice(early, cut) });
    while ((await loading.next('read')).entries < 600);
    const whole = startWorker();
    whole.send({ type: 'text', text: text.slice(0, cut) });
    whole.send({ type: 'end' });
    await whole.next('ready');
    for (const [serial, query] of ['member 5', 'member 1', 'member', 'members', 'part 3', 'of part'].entries()) {
      loading.send({ type: 'search', serial, query, from: 0, count: 25 });
      whole.send({ type: 'search', serial, query, from: 0, count: 25 });
      const early = await loading.next('answer', serial);
      assert.equal(early.read, 600);
      assert.deepEqual(shape(early), shape(await whole.next('answer', serial)), `"${query}", places ${places}`);
    }
    loading.stop();
    whole.stop();
  }
});

test('lines that a Save does not write are passed over and counted, far elements too', async () => {
  const whole = startWorker();
  whole.send({ type: 'text', text: block });
  whole.send({ type: 'end' });
  const expected = await everything(whole);
  whole.stop();
  const worker = startWorker();
  const broken = block.replace('my_link[5] =', 'my_link[5] = "a"; my_link[5] =\nmy_link[5] =')
    .replace('my_indexs[7] =', 'my_indexs[4000000000] = "far";\nmy_link[4000000001] = "far";\nmy_indexs[7] =')
    .replace('my_linkname[9] =', 'my_linkname[9] = "cut\nmy_linkname[9] =');
  const started = performance.now();
  worker.send({ type: 'text', text: broken });
  worker.send({ type: 'end' });
  const { ready, answers } = await everything(worker);
  assert.ok(performance.now() - started < 5000, 'read at once');
  assert.equal(ready.passedOver, 4);
  assert.equal(ready.entries, expected.ready.entries);
  assert.deepEqual(answers, expected.answers);
  worker.stop();
});

test('a block whose key lines say places lists one row per page and text, with its spots; others a row each', async () => {
  const members = Array.from({ length: 8 }, (_, k) => [`ref/map.htm#m${k}`, 'insert']);
  const pagesOf = [{ name: 'ref/index.htm', links: [...members, ['ref/map.htm', 'Insert'], ['ref/set.htm#i', 'insert']] },
    { name: 'ref/map.htm', title: 'std::map' }, { name: 'ref/set.htm', title: 'std::set' }];
  const ask = async (places) => {
    const worker = startWorker();
    worker.send({ type: 'text', text: `\n${indexBlock(pagesOf, [], { places })}\n` });
    worker.send({ type: 'end' });
    await worker.next('ready');
    worker.send({ type: 'search', serial: 1, query: 'insert', from: 0, count: 25 });
    const answer = await worker.next('answer', 1);
    worker.stop();
    return answer;
  };
  const grouped = await ask(true);
  assert.equal(grouped.total, 2);
  assert.deepEqual(grouped.rows.map((row) => [row.target, row.title, (row.spots ?? []).length]),
    [['file:///help/ref/map.htm', 'std::map', 8], ['file:///help/ref/set.htm#i', 'std::set', 0]]);
  assert.deepEqual(grouped.rows[0].spots.slice(0, 2).map((spot) => spot.target),
    ['file:///help/ref/map.htm#m0', 'file:///help/ref/map.htm#m1']);
  const before = await ask(false);
  assert.equal(before.total, 10);
  assert.ok(before.rows.every((row) => row.spots === undefined));
});

test('a page linked by one later page with its own title is found on that page', async () => {
  const worker = startWorker();
  worker.send({ type: 'text', text: `\n${indexBlock([{ name: 'ref/b.htm', title: 'Bee' }, { name: 'ref/a.htm', links: [['ref/b.htm', 'Bee']] }])}\n` });
  worker.send({ type: 'end' });
  await worker.next('ready');
  worker.send({ type: 'search', serial: 1, query: 'bee', from: 0, count: 25 });
  const answer = await worker.next('answer', 1);
  worker.stop();
  assert.deepEqual(answer.rows.map((row) => [row.page, row.sources, row.source]), [['ref/b.htm', 1, 'a.htm']]);
});

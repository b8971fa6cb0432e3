// Times the index page's worker alone, in Node, over the update block of a built index
// page: the worker's source is taken from each PAGE given (its "text/x-index-worker"
// script), so that two builds of the page are timed over the same block in one run.
//
//   node bench/index-page/worker-bench.mjs INDEX [--page HTML]... [--rounds N] [--query Q] [--cpu-prof DIR]
//
// INDEX is a page that a Save filled; each --page (default: INDEX itself) gives a
// worker. The block is sent in parts of 1 MB, as the page sends what the browser has
// read, and with --query a search is asked after the first part, as a reader typing
// at once would, and answered again as rows come in. Printed for each worker: the time
// to its "ready" message (every row made, ranked and searchable; the median of the
// rounds) and per character of the block. The parts come as fast as the worker takes
// them and the block's end with them, so when the top row shows is for the page bench
// to tell. --cpu-prof writes a V8 profile of each worker's last round into DIR.

import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { Session } from 'node:inspector';
import { join } from 'node:path';
import { parseArgs } from 'node:util';

const { values: args, positionals } = parseArgs({
  allowPositionals: true,
  options: {
    page: { type: 'string', multiple: true },
    rounds: { type: 'string', default: '5' },
    query: { type: 'string', default: '' },
    'cpu-prof': { type: 'string' },
  },
});
if (positionals.length !== 1) {
  console.error('usage: worker-bench.mjs INDEX [--page HTML]... [--rounds N] [--query Q] [--cpu-prof DIR]');
  process.exit(2);
}
const PART = 1 << 20;

// The text of the first script of `type` in `html`.
function scriptText(html, type) {
  const at = html.indexOf(`<script type="${type}"`);
  if (at < 0) throw new Error(`no script of the type ${type}`);
  const start = html.indexOf('>', at) + 1;
  return html.slice(start, html.indexOf('</script>', start));
}

// One run of a worker over the block: the time to "ready".
function run(source, block, query) {
  return new Promise((done) => {
    const started = performance.now();
    let channel = null;
    const self = {
      postMessage(message) {
        if (message.type !== 'ready') return;
        const ready = performance.now() - started;
        if (!query) return finish(ready);
        // The answer once every row is in.
        self.onmessage({ data: { type: 'search', serial: 2, query, from: 0, count: 200 } });
        setTimeout(() => finish(ready));
      },
    };
    const finish = (ready) => {
      channel.port1.close();
      done({ ready });
    };
    // As the page runs it where there is no worker: the source as one function.
    channel = new Function('self', `${source}\nreturn channel;`)(self);
    self.onmessage({ data: { type: 'start', base: 'file:///help/index.html' } });
    let sent = 0;
    (function feed() {
      if (sent >= block.length) return self.onmessage({ data: { type: 'end' } });
      self.onmessage({ data: { type: 'text', text: block.slice(sent, sent + PART) } });
      if (sent === 0 && query) self.onmessage({ data: { type: 'search', serial: 1, query, from: 0, count: 200 } });
      sent += PART;
      setTimeout(feed);
    })();
  });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];

const block = scriptText(readFileSync(positionals[0], 'utf8'), 'text/x-index-data');
const workers = (args.page ?? [positionals[0]]).map((page) => ({ page, source: scriptText(readFileSync(page, 'utf8'), 'text/x-index-worker') }));
const rounds = Number(args.rounds);
console.log(`block of ${(block.length / 1e6).toFixed(1)} M characters, parts of ${PART >> 10} K, ${rounds} rounds`);
const session = args['cpu-prof'] ? new Session() : null;
if (session) {
  mkdirSync(args['cpu-prof'], { recursive: true });
  session.connect();
}
const post = (method, params) => new Promise((done, fail) => session.post(method, params, (error, result) => (error ? fail(error) : done(result))));
const results = workers.map(() => ({ ready: [] }));
for (let round = 0; round < rounds; round++) {
  for (const [k, worker] of workers.entries()) {
    const profiling = session && round === rounds - 1;
    if (profiling) {
      await post('Profiler.enable');
      await post('Profiler.start');
    }
    const result = await run(worker.source, block, args.query);
    if (profiling) {
      const { profile } = await post('Profiler.stop');
      writeFileSync(join(args['cpu-prof'], `worker-${k}.cpuprofile`), JSON.stringify(profile));
    }
    results[k].ready.push(result.ready);
  }
}
for (const [k, worker] of workers.entries()) {
  const ready = median(results[k].ready);
  console.log(`${worker.page}\n  ready ${ready.toFixed(0)} ms, ${(ready * 1e6 / block.length).toFixed(1)} ns a character` +
    (args.query ? ` with "${args.query}" asked at once` : ''));
}

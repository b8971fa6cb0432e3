// The page's side of loading, without a browser: what it sends its worker of the
// update block while the browser still reads the page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { loadScripts } from './page-scripts.mjs';

test('each poll sends what the block gained since the last one, never its start again', () => {
  const node = { data: '' };
  const block = { childNodes: [node], firstChild: node };
  const document = { querySelector: () => block };
  const context = loadScripts(['constants.js', 'loading.js'], { document });
  const sent = [];
  context.worker = { postMessage: (message) => sent.push(message) };
  for (const grown of ['my_link[0] = "a";\nmy_li', 'my_link[0] = "a";\nmy_link[1] = "b";\n',
    'my_link[0] = "a";\nmy_link[1] = "b";\n', 'my_link[0] = "a";\nmy_link[1] = "b";\nmy_linkname[0]']) {
    node.data = grown;
    context.sendBlock();
  }
  assert.deepEqual(sent.map((message) => message.text),
    ['my_link[0] = "a";\nmy_li', 'nk[1] = "b";\n', 'my_linkname[0]']);
});

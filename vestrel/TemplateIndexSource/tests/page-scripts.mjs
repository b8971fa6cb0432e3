// Runs scripts of the index page in a context of their own, as the built page runs them
// in one function: their functions and variables are the context's, for unit tests.
// Only scripts that touch no page element when they start can be loaded this way;
// `globals` stands in for what they use of the browser.

import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

const sources = join(dirname(fileURLToPath(import.meta.url)), '..');

export function loadScripts(names, globals = {}) {
  const context = vm.createContext({ ...globals });
  context.window = context;
  for (const name of names) {
    const code = '"use strict"; ' + readFileSync(join(sources, name), 'utf8');
    vm.runInContext(code, context, { filename: name });
  }
  return context;
}

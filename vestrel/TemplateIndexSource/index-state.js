// ---- What the worker has made of the index -------------------------------------

// The worker's state, in one object: its modules (targets.js, ranking.js, matching.js,
// spelling.js, worker.js) change it, and the page learns of it only by the messages of
// protocol.js. The reading of the block has its own state, in worker.js.
var index = {
  // The index page's address, against which the targets resolve: the page gives it
  // when it starts the worker.
  base: "",
  data: null,          // the arrays by kind, once their entries are made into rows
  // What the part of an address before its "#" leads to, by the address (addressInfo).
  addresses: new Map(),
  pages: [],           // { name, info, own: index text of its own entry }
  rows: [],            // the places, best first once ranked; see addEntry
  searchTexts: [],     // folded text of each row
  entries: 0,          // the entries made into rows
  source: null,        // the page whose links the entries being made are
  // With places, the Save read the titles of the pages it could (targetTitle).
  titlesRead: false,
  // The parts most page titles share, said once under the heading (nameTitles).
  sharedParts: { prefix: "", suffix: "" },
  // The rows given their scopes so far, and the most scopes of a name (noteScopes).
  scopes: { from: 0, deepest: 0 },
  ready: false,        // every row is made, ranked and searchable
  lastSearch: null,    // the search of the last query answered, which a longer one goes on from
  searchSoFar: null    // while loading: { query, matched, looked } of the last query (searchSoFar)
};

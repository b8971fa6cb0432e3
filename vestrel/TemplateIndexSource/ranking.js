// A stable sort of `order` (row numbers) by key[row], a small whole number, lowest
// first: one counting pass, linear in the rows.
function countingSort(order, key) {
  var highest = 0;
  for (var i = 0; i < key.length; i++) if (key[i] > highest) highest = key[i];
  if (highest === 0) return order; // one key for every row: the order stays
  var starts = new Int32Array(highest + 2);
  for (i = 0; i < order.length; i++) starts[key[order[i]] + 1]++;
  for (var k = 1; k < starts.length; k++) starts[k] += starts[k - 1];
  var sorted = new Int32Array(order.length);
  for (i = 0; i < order.length; i++) sorted[starts[key[order[i]]]++] = order[i];
  return sorted;
}

// The keys that order the rows within each group of a search, most telling first (each
// of rankKeys, lowest first): the length of their text; the help's own places before
// those that leave it (a web address); the scopes of the name their place goes by
// (std::lower_bound before std::set::lower_bound); the pages that link to their page
// with that text (most first), whichever place of the page a row leads to; all links
// to their page; a page's rows of one text together, the whole page before its
// anchors. Then as in the index. sortRows sorts by them, the answer while the index
// loads (rankedSoFar) orders its matches by them, and firstRows stops early because the
// length comes first: a match of the whole query is as long as the query, so no row
// after the first longer one can be one.
var RANK_KEYS = ["lengths", "external", "scopes", "fewerPages", "fewerLinks", "together"];

// Orders the rows by RANK_KEYS. Counting sorts over typed arrays, least telling key
// first: a sort by comparison takes many frames on a hundred thousand rows.
function sortRows() {
  var count = index.rows.length;
  var order = new Int32Array(count);
  for (var i = 0; i < count; i++) order[i] = i;
  var keys = rankKeys();
  for (var k = RANK_KEYS.length - 1; k >= 0; k--) order = countingSort(order, keys[RANK_KEYS[k]]);
  var sortedRows = new Array(count);
  var sortedTexts = new Array(count);
  for (i = 0; i < count; i++) {
    sortedRows[i] = index.rows[order[i]];
    sortedTexts[i] = index.searchTexts[order[i]];
  }
  index.rows = sortedRows;
  index.searchTexts = sortedTexts;
}

// RANK_KEYS for each row of `list` (row numbers; every row when null), by the place
// in the list, all small whole numbers, lowest first. The rows of a page and a text are
// a group (made by addEntry): they share the most pages any of them is found on, and
// the place of the group's first row, doubled, plus one for an anchor.
function rankKeys(list) {
  var count = list ? list.length : index.rows.length;
  var keys = { lengths: new Int32Array(count), external: new Int32Array(count), scopes: placeScopes(list),
    fewerPages: new Int32Array(count), fewerLinks: new Int32Array(count), together: new Int32Array(count) };
  var mostPages = 0;
  var mostLinks = 0;
  for (var k = 0; k < count; k++) {
    var row = index.rows[list ? list[k] : k];
    row.group.pages = Math.max(row.group.pages, row.sources);
    mostPages = Math.max(mostPages, row.group.pages);
    mostLinks = Math.max(mostLinks, row.info.links);
  }
  for (k = 0; k < count; k++) {
    var i = list ? list[k] : k;
    row = index.rows[i];
    keys.lengths[k] = index.searchTexts[i].length;
    keys.external[k] = row.info.external ? 1 : 0;
    keys.fewerPages[k] = mostPages - row.group.pages;
    keys.fewerLinks[k] = mostLinks - row.info.links;
    keys.together[k] = row.group.first * 2 + (row.target === row.info.key ? 0 : 1);
  }
  return keys;
}

// The rows of `list` as sortRows would order them among themselves now: while the
// index loads, the matches of a query are ranked so, and searched as the ranked rows
// are once it is in. The rows' keys still change as entries come in, so each answer
// ranks them again.
function rankedSoFar(list) {
  var keys = rankKeys(list);
  var places = new Array(list.length);
  for (var k = 0; k < list.length; k++) places[k] = k;
  places.sort(function (a, b) { return rankedBefore(keys, a, b); });
  return places.map(function (k) { return list[k]; });
}

// For each row of `list` (every row when null), the fewest scopes of a name with a
// scope that its place is linked by and that ends in the row's text
// ("std::set::lower_bound" has two): a class library's member of a namespace comes
// before the members of its classes that have the same name. The fewest, as other
// namespaces alias a class ("std::__debug::vector"). A place no link names with a
// scope comes after those that some link does, as its scope is not known.
function placeScopes(list) {
  noteScopes(list === null || list === undefined);
  var count = list ? list.length : index.rows.length;
  var deepest = index.scopes.deepest;
  var scopes = new Int32Array(count);
  if (deepest) for (var k = 0; k < count; k++) scopes[k] = index.rows[list ? list[k] : k].scopes || deepest + 1;
  return scopes;
}

// Gives the rows made since the last call their scopes, and those of the names'
// last parts. The row of a last part is found through its group, as a map of every
// place would cost more than the sort; a last part whose row is not made yet is kept
// by its page and text (`scopesByName`: its anchors and scopes) for the row when it
// comes, unless `allMade`.
function noteScopes(allMade) {
  var noted = index.scopes;
  for (; noted.from < index.rows.length; noted.from++) {
    var row = index.rows[noted.from];
    var waiting = row.info.scopesByName && row.info.scopesByName.get(row.text);
    if (waiting) scopesWaiting(row, waiting);
    // Most texts have neither "::" nor ".": no scope.
    if (row.text.indexOf(":") < 0 && row.text.indexOf(".") < 0) continue;
    var name = scopedName(row.text);
    if (!name.scopes) continue;
    nameScopes(row, name.scopes);
    var anchor = anchorOf(row);
    var group = row.info.groups.get(name.last);
    var plain = group ? placeRow(group, anchor) : null;
    if (plain) nameScopes(plain, name.scopes);
    else if (!allMade) waitForScopes(row.info, name.last, anchor, name.scopes);
    noted.deepest = Math.max(noted.deepest, name.scopes);
  }
}

function waitForScopes(info, last, anchor, scopes) {
  var byName = info.scopesByName || (info.scopesByName = new Map());
  var waiting = byName.get(last);
  if (!waiting) byName.set(last, waiting = []);
  waiting.push(anchor, scopes);
}

// The scopes kept for the row's text at its anchor (waitForScopes).
function scopesWaiting(row, waiting) {
  var anchor = anchorOf(row);
  for (var k = 0; k < waiting.length; k += 2) if (waiting[k] === anchor) nameScopes(row, waiting[k + 1]);
}

function nameScopes(row, scopes) {
  if (!row.scopes || scopes < row.scopes) row.scopes = scopes;
}

// The scopes of a name and its last part: "std::map<K, std::less<K>>::find" has
// two, and "find" last; "::" inside template arguments or parentheses is not counted.
// A "." between two names is a scope too, as Java and Python write it: "Files.readAllLines".
function scopedName(text) {
  if (text.indexOf("::") < 0 && !/\w\.[A-Za-z_]/.test(text)) return { scopes: 0, last: text };
  var scopes = 0;
  var last = 0;
  var nested = 0;
  for (var at = 0; at < text.length; at++) {
    var c = text.charCodeAt(at);
    if (c === 60 || c === 40) nested++; // < (
    else if ((c === 62 || c === 41) && nested > 0) nested--; // > )
    else if (c === 58 && nested === 0 && text.charCodeAt(at + 1) === 58) {
      scopes++;
      last = ++at + 1;
    } else if (c === 46 && nested === 0 && at > 0 && /\w/.test(text.charAt(at - 1)) && /[A-Za-z_]/.test(text.charAt(at + 1))) {
      scopes++;
      last = at + 1;
    }
  }
  return { scopes: scopes, last: scopes ? text.slice(last) : text };
}

// Row a before row b by RANK_KEYS (places in `keys` of rankKeys), then as in the index.
function rankedBefore(keys, a, b) {
  for (var k = 0; k < RANK_KEYS.length; k++) {
    var key = keys[RANK_KEYS[k]];
    if (key[a] !== key[b]) return key[a] - key[b];
  }
  return a - b;
}

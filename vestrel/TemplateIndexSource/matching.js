// ---- Searching ---------------------------------------------------------------------

// The search for a query: the rows whose text holds every word of it, in the order
// of sortRows, looked for as they are needed. A query that extends the previous one
// searches only the previous matches, and the rows the previous search had not
// looked at yet.
function find(query) {
  var words = queryWords(query);
  var candidates = [{ list: null, from: 0, to: index.searchTexts.length }];
  if (index.lastSearch && query.lastIndexOf(index.lastSearch.query, 0) === 0) {
    // What the previous search looked at, only its matches; what it did not, all of it.
    candidates = [{ list: index.lastSearch.all, from: 0, to: index.lastSearch.all.length }].concat(unscanned(index.lastSearch));
  }
  var search = searchOf(query, words, candidates);
  // A plural searches its singular too, which the previous query's matches may lack.
  if (index.lastSearch && query.lastIndexOf(index.lastSearch.query, 0) === 0 &&
    search.singular.lastIndexOf(index.lastSearch.singular, 0) !== 0) search = searchOf(query, words, [{ list: null, from: 0, to: index.searchTexts.length }]);
  return search;
}

// The words of a folded query, each once.
function queryWords(query) {
  return query.split(" ").filter(function (word, i, all) { return all.indexOf(word) === i; });
}

// The singular of an English plural ("expressions", "classes", "libraries"), which a
// text may hold in its place: or null. Words ending in "ss", "us" or "is" are no plurals.
function singularOf(word) {
  if (word.length < 4 || word.charCodeAt(word.length - 1) !== 115 || !/^[a-z]+$/.test(word)) return null; // s
  if (/[^aeiou]ies$/.test(word)) return word.slice(0, -3) + "y";
  if (/(ss|x|z|ch|sh)es$/.test(word)) return word.slice(0, -2);
  if (/(ss|us|is)$/.test(word)) return null;
  return word.slice(0, -1);
}

// The singulars of `words`, null where a word is none.
function singularsOf(words) {
  return words.map(singularOf);
}

// Whether `text` holds `word`, or its singular `base` as a whole word's end
// ("regular expression" holds "expressions"; "expressionism" does not).
function holdsForm(text, word, base) {
  if (text.indexOf(word) >= 0) return true;
  if (base === null) return false;
  for (var at = text.indexOf(base); at >= 0; at = text.indexOf(base, at + 1)) {
    var end = at + base.length;
    // Not before a ".": "map.htm" is a file name, not a map.
    var next = text.charCodeAt(end);
    if (end === text.length || (!isWordCharacter(next) && next !== 46)) return true;
  }
  return false;
}

// Whether `text` holds every one of `words` (or the singular of a plural, `bases`).
function holdsAll(text, words, bases) {
  var w = 0;
  while (w < words.length && (text.indexOf(words[w]) >= 0 || (bases[w] !== null && holdsForm(text, words[w], bases[w])))) w++;
  return w === words.length;
}

// The group a match is listed in: 0 when the text is the whole query (or the query
// with its plurals singular), 1 when every word starts a word of it, 2 when a word
// stands anywhere else.
function matchGroup(text, query, words, bases, singular) {
  if (text === query || text === singular) return 0;
  var w = 0;
  while (w < words.length && (atWordStart(text, words[w]) || (bases[w] !== null && atWordStart(text, bases[w])))) w++;
  return w === words.length ? 1 : 2;
}

// The query with each plural made singular.
function singularQuery(query) {
  return query.split(" ").map(function (word) { return singularOf(word) || word; }).join(" ");
}

function searchOf(query, words, candidates) {
  return { query: query, words: words, bases: singularsOf(words), singular: singularQuery(query),
    candidates: candidates, part: 0, at: 0,
    complete: candidates.length === 0, all: [], next: 0, exact: [], singulars: [], starts: [], inside: [], prose: [], near: null,
    places: null };
}

// The candidates are parts, each a range of a list of rows (or of all rows when it
// has no list), in the order of sortRows: `part` and `at` say where the search is.
function unscanned(found) {
  var rest = found.candidates.slice(found.part);
  if (rest.length) rest[0] = { list: rest[0].list, from: Math.max(found.at, rest[0].from), to: rest[0].to };
  return rest;
}

// Looks at the next `count` candidates (Infinity: all that are left) for matches.
function scan(found, count) {
  var words = found.words;
  var bases = found.bases;
  while (count > 0 && found.part < found.candidates.length) {
    var part = found.candidates[found.part];
    var from = Math.max(found.at, part.from);
    var stop = Math.min(part.to, from + count);
    for (var c = from; c < stop; c++) {
      var i = part.list ? part.list[c] : c;
      if (holdsAll(index.searchTexts[i], words, bases)) found.all.push(i);
    }
    count -= stop - from;
    found.at = stop;
    if (stop === part.to) {
      found.part++;
      found.at = 0;
    }
  }
  found.complete = found.part === found.candidates.length;
}

// Whether row i is a page's or a section's first sentence.
function proseRow(i) {
  var row = index.rows[i];
  return row !== undefined && row.prose === true;
}

// The first `count` matches in the order shown: the whole query as the text, then
// every word at the start of a word, then anywhere. The rows are in the order of
// RANK_KEYS, the length first, and an exact match is as long as the query: so once a
// longer row is reached and enough rows of the first two groups are known, the rest
// need not be looked at yet (nor found: a short query matches most rows, and its
// first rows are found at once).
// `lead`, when given, orders the rows of each of the first two groups.
function firstRows(found, count, lead) {
  var all = found.all;
  var words = found.words;
  var byLength = RANK_KEYS[0] === "lengths";
  for (;;) {
    if (found.next === all.length) {
      if (found.complete) break;
      scan(found, 4096);
      continue;
    }
    var i = all[found.next];
    var text = index.searchTexts[i];
    if (byLength && text.length > found.query.length && found.exact.length + found.singulars.length + found.starts.length >= count) break;
    found.next++;
    var group = matchGroup(text, found.query, words, found.bases, found.singular);
    // The text as typed before the singular of its plural, which is shorter.
    if (proseRow(i)) found.prose.push(i); // a first sentence: after every name and term
    else (group === 0 ? (text === found.query ? found.exact : found.singulars) : group === 1 ? found.starts : found.inside).push(i);
  }
  var exact = found.exact.concat(found.singulars);
  var ordered = lead ? lead(exact, found).concat(lead(found.starts, found)) : exact.concat(found.starts);
  if (found.complete && found.next === all.length) ordered = ordered.concat(found.inside, found.prose, nearOf(found).rows);
  return ordered.slice(0, count);
}

// `list` (rows of one group) with the rows that lead to a page whose title holds every
// query word first, in their order: the page about what is looked for before the pages
// that more pages link to ("Events and Event Handling" before wxMenu's "Event Handling").
function titledFirst(list, found) {
  var titled = [];
  var others = [];
  for (var k = 0; k < list.length; k++) {
    var row = index.rows[list[k]];
    (holdsAll(titleFormOf(row.info), found.words, found.bases) ? titled : others).push(list[k]);
  }
  return titled.length && others.length ? titled.concat(others) : list;
}

// The matches of near words when a complete search found fewer than FEW_MATCHES rows,
// looked for once: { rows, words }, after every exact match. The words of the rows
// are learned once they are ranked: while the index loads, there are none.
function nearOf(found) {
  if (!found.near) {
    found.near = index.ready && found.complete && found.all.length < FEW_MATCHES && found.words.length
      ? nearMatches(found.words) : { rows: [], words: [] };
  }
  return found.near;
}

// The rows a complete search lists.
function matchCount(found) {
  return found.all.length + nearOf(found).rows.length;
}

// The words to mark in the rows: the query's, and the near words its rows hold.
function markedWords(found) {
  var words = found.words.concat(found.bases.filter(function (base) { return base !== null; }));
  return found.near ? words.concat(found.near.words) : words;
}

// The search for `query` while the index loads: the rows made so far that hold every
// word of it, ranked as they stand now (rankedSoFar), searched as the ranked rows are
// once every row is in, so that its first rows are those the whole index would give
// for the entries read so far. The matches are kept for the next answer to the same
// query, which looks only at the rows made since.
function searchSoFar(query) {
  var words = queryWords(query);
  var bases = singularsOf(words);
  var sofar = index.searchSoFar;
  if (!sofar || sofar.query !== query) sofar = index.searchSoFar = { query: query, matched: [], looked: 0, places: new Set() };
  for (var i = sofar.looked; i < index.searchTexts.length; i++) {
    if (!holdsAll(index.searchTexts[i], words, bases)) continue;
    sofar.matched.push(i);
    if (index.data && index.data.places) sofar.places.add(placeKey(i));
  }
  sofar.looked = index.searchTexts.length;
  var ranked = rankedSoFar(sofar.matched);
  var found = searchOf(query, words, [{ list: ranked, from: 0, to: ranked.length }]);
  found.places = sofar.places;
  return found;
}

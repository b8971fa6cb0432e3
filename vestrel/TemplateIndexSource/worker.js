// ---- The index worker ----------------------------------------------------------------

// Runs in a worker made from the page's own source, or in the page itself where the
// browser gives no worker. The page sends the update block in parts, as the browser
// reads the page ("start", "text"..., "end"), or the arrays an ordinary script filled
// ("arrays"): the messages of protocol.js. The worker reads the lines as they come and makes the rows as
// their entries are whole, so that the page is searchable a moment after the browser
// has read it; a "search" is answered from the rows made so far until all are in.

// The block's text as it came, part by part: the part being read from `at`, the parts
// after it, and the start of a line that a part left unfinished. Parts are read as
// they came: joining them would copy the text again with every part. Changed only by
// the messages that bring the block and by nextLine.
var arrived = {
  pending: "",
  at: 0,
  parts: [],
  carry: "",
  ended: false  // the page has sent the whole block
};
// How far the block is read, changed only here.
var reading = {
  reader: null,      // the block being read
  busy: false,       // a slice is reading, or queued
  inOrder: true,     // the lines came in the order a Save writes them
  nextEntry: 0,      // the entries before it are rows
  lastReport: -Infinity,
  reported: 0,       // the entries the page was last told of
  query: null,       // the last search asked while the index loads
  answered: 0,       // the entries read when it was last answered
  answerDue: 0,      // when it is answered again, once more entries are read (answerAgain)
  passedOver: 0      // lines of the block that a Save does not write
};

// How often the worker tells the page how far it has read, in milliseconds.
var REPORT_MS = 250;
// Reading takes at least this many times as long as answering again while loading.
var ANSWER_SHARE = 3;

self.onmessage = function (event) {
  var message = event.data;
  switch (message.type) {
    case "start":
      index.base = message.base;
      reading.reader = blockReader();
      break;
    case "text":
      arrived.parts.push(message.text);
      readPending();
      break;
    case "end":
      arrived.ended = true;
      readPending();
      break;
    case "arrays":
      reading.reader = null;
      makeAllRows(message.arrays);
      break;
    case "search":
      // While the index loads, the last query is answered again as rows are made, without
      // waiting to be asked: the page's own thread is busy reading the page.
      if (!index.ready && message.from === 0) reading.query = message;
      self.postMessage(answer(message));
      break;
    case "titles":
      self.postMessage({ type: "pageTitles",
        titles: message.addresses.map(function (address) { return targetTitle(addressInfo(address)); }) });
      break;
  }
};

// Finds the next whole line of what has come, text[start, end) of `lineRead`: the part
// being read itself when the line lies in it, so that most lines need no text of their
// own; false when no whole line has come. The last line needs no line end once the
// block has ended.
var lineRead = { text: "", start: 0, end: 0 };
function nextLine() {
  for (;;) {
    var end = arrived.pending.indexOf("\n", arrived.at);
    if (end >= 0) {
      if (arrived.carry) return carriedLine(arrived.pending.slice(arrived.at, end), end + 1);
      lineRead.text = arrived.pending;
      lineRead.start = arrived.at;
      lineRead.end = end;
      arrived.at = end + 1;
      return true;
    }
    arrived.carry += arrived.pending.slice(arrived.at);
    arrived.pending = "";
    arrived.at = 0;
    if (arrived.parts.length) arrived.pending = arrived.parts.shift();
    else if (!arrived.ended || !arrived.carry) return false;
    else return carriedLine("", 0);
  }
}

// The line that a part left unfinished, ended by `rest`; the part is read on from `at`.
function carriedLine(rest, at) {
  lineRead.text = arrived.carry + rest;
  lineRead.start = 0;
  lineRead.end = lineRead.text.length;
  arrived.carry = "";
  arrived.at = at;
  return true;
}

// Reads what has come, in slices between which searches are answered.
function readPending() {
  if (reading.busy || !reading.reader) return;
  reading.busy = true;
  (function slice() {
    var stop = performance.now() + SLICE_MS;
    var more = false;
    for (var n = 1; (more = nextLine()); n++) {
      if (!readLineIn(reading.reader, lineRead.text, lineRead.start, lineRead.end)) reading.passedOver++;
      if (index.data && reading.reader.name !== null) keepsOrder(reading.reader.name, reading.reader.number);
      if ((n & 127) === 0 && performance.now() > stop) break;
    }
    // Caught up with what has come: the page hears how far, whenever it last did.
    makeReadRows(!more);
    if (more) return later(slice);
    reading.busy = false;
    if (arrived.ended) endOfBlock();
  })();
}

// Rows are made while the block is read only from lines in a Save's order: the pages
// first, then each entry's elements once. Any other order makes them again at the end.
function keepsOrder(name, number) {
  var names = arrayNames(reading.reader);
  if (name === names.filenames) reading.inOrder = false;
  else if ((name === names.link || name === names.linkname || name === names.index) && number < reading.nextEntry) reading.inOrder = false;
}

// Makes the rows of the entries read whole so far, and tells the page how far that is
// every REPORT_MS, or now when `caughtUp`.
function makeReadRows(caughtUp) {
  if (reading.reader.inKeys || !reading.inOrder) return;
  var names = arrayNames(reading.reader);
  if (!index.data) {
    if (!reading.reader.values[names.link]) return;
    index.data = { link: arrayIn(reading.reader.values, names.link), linkname: arrayIn(reading.reader.values, names.linkname),
      index: arrayIn(reading.reader.values, names.index), filenames: arrayIn(reading.reader.values, names.filenames),
      places: reading.reader.places };
    beginRows();
  }
  var from = index.rows.length;
  while (index.data.link[reading.nextEntry] !== undefined && index.data.linkname[reading.nextEntry] !== undefined &&
    index.data.index[reading.nextEntry] !== undefined) addEntry(reading.nextEntry++);
  for (var i = from; i < index.rows.length; i++) index.searchTexts[i] = searchForm(index.rows[i].text);
  index.entries = reading.nextEntry;
  var now = performance.now();
  if (index.entries !== reading.reported && (caughtUp || now - reading.lastReport > REPORT_MS)) {
    reading.lastReport = now;
    reading.reported = index.entries;
    self.postMessage({ type: "read", entries: index.entries });
  }
  // Once the whole block has come, the next answer is the whole index's.
  if (reading.query && !arrived.ended && index.entries !== reading.answered && now >= reading.answerDue) answerAgain(now);
}

// Answers the last query again from the rows made so far. An answer costs more as
// rows come in: the next comes after ANSWER_SHARE times as long again as this one
// took, so that answering never takes more than a part of the worker's time from
// reading.
function answerAgain(start) {
  self.postMessage(answer(reading.query));
  reading.answered = index.entries;
  var end = performance.now();
  reading.answerDue = end + Math.max(REPORT_MS, (end - start) * ANSWER_SHARE);
}

function endOfBlock() {
  var all = arraysNamed(reading.reader.values, arrayNames(reading.reader));
  all.places = reading.reader.places;
  if (!index.data || !reading.inOrder) return makeAllRows(all);
  index.data.linktofiles = all.linktofiles;
  var count = Math.min(index.data.link.length, index.data.linkname.length, index.data.index.length);
  forEachInSlices(count - reading.nextEntry, function () {
    addEntry(reading.nextEntry++);
  }, function () {
    index.entries = count;
    finishRows();
  });
}

function makeAllRows(arrays) {
  index.data = arrays;
  beginRows();
  index.entries = Math.min(index.data.link.length, index.data.linkname.length, index.data.index.length);
  forEachInSlices(index.entries, function (n) {
    addEntry(n);
  }, finishRows);
}

// Once every entry is a row: the titles, the search texts, the order; then the words
// of the rows, for misspelled queries, between searches.
function finishRows() {
  index.pages.forEach(function (page) {
    page.info.title = pageTitle(page);
  });
  var shared = nameTitles();
  // Rows made while the block was read are folded already, but for the pages' own
  // rows, whose titles lose the shared part only now.
  forEachInSlices(index.rows.length, function (i) {
    var row = index.rows[i];
    if (row.page) index.searchTexts[i] = searchForm(withoutSharedParts(row.text, index.sharedParts));
    else if (index.searchTexts[i] === undefined) index.searchTexts[i] = searchForm(row.text);
  }, function () {
    sortRows();
    index.ready = true;
    reading.query = null;
    self.postMessage({ type: "ready", entries: index.entries, passedOver: reading.passedOver, shared: shared, linktofiles: index.data.linktofiles,
      pages: index.pages.map(function (page) { return { name: page.name, title: targetTitle(page.info) }; }) });
    inSlices(learnNextRow, function () {});
  });
}

// The part most page titles share is said once, under the heading, and not in every
// title: the words to say.
function nameTitles() {
  var unique = new Map();
  index.pages.forEach(function (page) { unique.set(page.info.key, page.info); });
  var infos = Array.from(unique.values());
  index.sharedParts = sharedTitleParts(infos.map(function (info) { return info.title; }));
  infos.forEach(function (info) {
    info.title = withoutSharedParts(info.title, index.sharedParts);
  });
  index.addresses.forEach(function (info) {
    if (info.ownTitle) info.ownTitle = withoutSharedParts(info.ownTitle, index.sharedParts);
  });
  var trim = function (part) {
    return part.replace(/^[\s\u2014\u2013|:\u00b7-]+|[\s\u2014\u2013|:\u00b7-]+$/g, "");
  };
  return [index.sharedParts.prefix, index.sharedParts.suffix].map(trim).filter(Boolean).join(" \u00b7 ");
}

// ---- Answers ---------------------------------------------------------------------

// The answer to { query (folded), from, count }: the rows from `from` up to `count`,
// as the page draws them, the number of all matches and the words to mark; from the
// rows made so far while the index loads (`read` then says how many entries that is).
function answer(request) {
  var found = index.ready ? readySearch(request.query) : searchSoFar(request.query);
  var places = index.data !== null && index.data.places;
  var ordered = places ? placesOf(found, request.count) : firstRows(found, request.count, titledFirst);
  var total = places ? placeCount(found) : matchCount(found);
  var words = markedWords(found);
  var shown = [];
  for (var k = request.from; k < ordered.length; k++) shown.push(describedRow(index.rows[ordered[k]]));
  return { type: "answer", serial: request.serial, rows: shown, total: total, words: words, read: index.ready ? -1 : index.entries };
}

// The search for `query` once every row is in: the last one when it was for the same
// query, looked at whole.
function readySearch(query) {
  if (!index.lastSearch || index.lastSearch.query !== query) index.lastSearch = find(query);
  scan(index.lastSearch, Infinity);
  return index.lastSearch;
}

// ---- One row per place ---------------------------------------------------------------

// The rows of one text, in any case, that lead into one page are one row: the first of
// them in the order of the search, with the spots of the others under it ("Exception
// Handling" and "exception handling" of one page are one place). A first sentence's row
// is left out when a row of a name leads to its place already.
function onePerPlace(ordered, want) {
  var seen = new Set();
  var places = new Set();
  var kept = [];
  for (var k = 0; k < ordered.length && kept.length < want; k++) {
    var row = index.rows[ordered[k]];
    var place = placeKey(ordered[k]);
    if (seen.has(place) || (row.prose && places.has(row.target))) continue;
    seen.add(place);
    placeRows(row).forEach(function (other) { places.add(other.target); });
    kept.push(ordered[k]);
  }
  return kept;
}

// The page of row i and its text as searched.
function placeKey(i) {
  return index.rows[i].info.key + "\n" + index.searchTexts[i];
}

// The first `want` rows of a search, one per place: more rows are asked of the search
// until enough places are found, or it has no more.
function placesOf(found, want) {
  for (var asked = want; ; asked *= 2) {
    var ordered = firstRows(found, asked, titledFirst);
    var kept = onePerPlace(ordered, want);
    if (kept.length >= want || ordered.length < asked) return kept;
  }
}

// The places a complete search lists, counted once; while the index loads, as they
// are found (searchSoFar).
function placeCount(found) {
  if (found.placeTotal === undefined && found.places) found.placeTotal = found.places.size;
  if (found.placeTotal === undefined) {
    var places = new Set();
    found.all.concat(nearOf(found).rows).forEach(function (i) { places.add(placeKey(i)); });
    found.placeTotal = places.size;
  }
  return found.placeTotal;
}

// The rows of a group: the whole page first, then its anchors in the order of the index.
function groupRows(group) {
  var all = [];
  if (group.whole) all.push(group.whole);
  if (group.anchorRow) all.push(group.anchorRow);
  if (group.anchors) group.anchors.forEach(function (row) { all.push(row); });
  return all;
}

// The rows of a row's page whose text is the row's in any case: of its own group, and
// of those of the same text written otherwise, found through the page's groups by their
// folded texts, made for a page when it is shown, and again when it has more groups
// since (while the index loads).
function placeRows(row) {
  var info = row.info;
  if (!info.groupsByForm || info.groupsByForm.made !== info.groups.size) {
    info.groupsByForm = { made: info.groups.size, groups: new Map() };
    info.groups.forEach(function (group, text) {
      var form = searchForm(text);
      var list = info.groupsByForm.groups.get(form);
      if (list) list.push(group);
      else info.groupsByForm.groups.set(form, [group]);
    });
  }
  var groups = info.groupsByForm.groups.get(searchForm(row.text)) || [row.group];
  if (groups.length === 1) return groupRows(groups[0]);
  var all = [];
  groups.forEach(function (group) { all = all.concat(groupRows(group)); });
  return all;
}

// The spots of a row's place, when it has more than one: where each leads and what
// tells it apart, each target once.
function spotsOf(row) {
  var all = placeRows(row);
  if (all.length < 2) return null;
  var targets = new Set([row.info.key]);
  var spots = [];
  all.forEach(function (other) {
    if (targets.has(other.target)) return;
    targets.add(other.target);
    spots.push({ target: other.target, place: placeName(other) || decodedAnchor(anchorOf(other)) });
  });
  return spots.length ? spots : null;
}

function decodedAnchor(anchor) {
  try {
    return decodeURIComponent(anchor);
  } catch (e) {
    return anchor;
  }
}

// A row as the page draws it: its texts, where it leads, and where it was found. A
// link's text is given as written in the page ("display"); the page decodes it. With
// places, a row of several spots leads to its page and lists them.
// A first sentence's row is called by its place and shows the sentence as its summary,
// as the rows of names that lead to a place with one do.
function describedRow(row) {
  var described = describedOne(row);
  if (!index.data.places) return described;
  var spots = spotsOf(row);
  if (spots) {
    described.target = row.info.key;
    described.spots = spots;
  }
  described.summary = summaryOf(row.info, spots ? "" : anchorOf(row));
  if (row.prose) {
    // The heading of its section, as its page names it; its anchor in words; its page's title.
    described.text = (anchorOf(row) && (otherName(row) || anchorInWords(row.target))) || targetTitle(row.info);
    described.display = "";
    described.place = "";
  }
  return described;
}

function describedOne(row) {
  var title = targetTitle(row.info);
  var display = "";
  if (!row.page) {
    display = String(index.data.linkname[row.entry] || "");
    var prefix = row.source ? fileName(row.source.name) + " - " : "";
    var cut = prefix && display.lastIndexOf(prefix, 0) === 0 ? prefix.length : display.indexOf(" - ") + 3;
    display = display.slice(Math.max(cut, 0));
  }
  return { text: row.text, display: display, title: title, target: row.target, safe: row.info.safe,
    page: row.page ? row.page.name : null, sources: row.sources,
    // A page's own row that one other page links to with its title has that page as
    // its last source only.
    source: row.sources === 1 ? targetTitle((row.source || row.lastSource).info) : "", place: placeName(row) };
}

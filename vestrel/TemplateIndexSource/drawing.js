// ---- Searching and drawing -------------------------------------------------------

// A search is a request to the index worker, which answers with the rows to draw. One
// request is out at a time: keys typed meanwhile make one request, for the last query,
// sent when the answer comes.

// The search drawn and asked for, changed only here; the keyboard and the page list
// read it.
var searching = {
  serial: 0,          // the number of the latest search; answers to older ones are dropped
  asked: null,        // the request the worker is answering
  waiting: null,      // the request to send when it has answered
  lastSent: null,     // the last request sent: while the index loads, its answer comes again
  afterAnswer: null,  // a key's action that waits for the rows (Enter, Down)
  shown: { request: null, answer: null, rows: [], words: [] },  // the answer drawn
  shownRows: 0,       // the rows of the results so far, drawn or about to be
  unfinished: null    // what an answer leaves for after the frame: { rows, from, looks }
};

function search() {
  var typed = input.value.trim();
  var query = queryForm(typed);
  if (!query) {
    searching.serial++;
    searching.waiting = null;
    clearResults();
    if (!loaded.ready) showLoading();
    else status.textContent = loaded.entries ? WORDS.typeAWord : "";
    filterPages([]);
    return;
  }
  // While the index loads, a screenful: the answer comes again as rows come in, and
  // each is drawn on the thread that is reading the page.
  ask({ query: query, typed: typed, from: 0, count: loaded.ready ? ROWS_AT_A_TIME : ROWS_BEFORE_THE_FRAME, more: false });
}

function ask(request) {
  request.serial = ++searching.serial;
  // The rows of the last query that are still to draw are not needed any more.
  if (!request.more) searching.unfinished = null;
  results.setAttribute("aria-busy", "true");
  if (searching.asked) searching.waiting = request;
  else send(request);
}

function send(request) {
  searching.asked = request;
  searching.lastSent = request;
  worker.postMessage({ type: "search", serial: request.serial, query: request.query, from: request.from, count: request.count });
}

function answered(answer) {
  if (searching.asked && answer.serial === searching.asked.serial) searching.asked = null;
  if (searching.waiting && !searching.asked) {
    var next = searching.waiting;
    searching.waiting = null;
    send(next);
  } else if (searching.lastSent && answer.serial === searching.serial && searching.lastSent.serial === searching.serial) {
    // An answer from the entries read so far does not move rows under the reader.
    if (answer.read > 0 && searching.shownRows && results.contains(document.activeElement)) return;
    draw(searching.lastSent, answer);
  }
}

// Asks the last query again of a new worker, which has answered nothing yet.
function searchAgain() {
  searching.asked = null;
  if (input.value.trim()) search();
}

// Runs `action` once the rows of the last search are drawn.
function whenAnswered(action) {
  if (searching.asked || searching.waiting) searching.afterAnswer = action;
  else action();
}

function clearResults() {
  searching.unfinished = null;
  results.removeAttribute("aria-busy");
  results.replaceChildren();
  more.hidden = true;
  searching.shownRows = 0;
  searching.shown = { request: null, answer: null, rows: [], words: [] };
}

// Draws an answer: a screenful now, the rest after the frame, in slices between which
// the next key is handled.
function draw(request, answer) {
  if (request.more) finishBatch();
  else clearResults();
  searching.shown = { request: request, answer: answer, rows: searching.shown.rows.concat(answer.rows), words: answer.words };
  var looks = countLooks(searching.shown.rows);
  var now = Math.min(searching.shown.rows.length, searching.shownRows + ROWS_BEFORE_THE_FRAME);
  drawRows(searching.shownRows, now, looks);
  var first = results.children[searching.shownRows];
  searching.shownRows = searching.shown.rows.length;
  var batch = { from: now, looks: looks };
  searching.unfinished = batch;
  if (now === searching.shown.rows.length) {
    finishBatch();
  } else {
    results.setAttribute("aria-busy", "true");
    requestAnimationFrame(function () { setTimeout(function () { finishInSlices(batch); }); });
  }
  filterPages(request.query.split(" "));
  var link = first && first.querySelector("a.row");
  if (request.more && link) link.focus();
  if (searching.afterAnswer) {
    var action = searching.afterAnswer;
    searching.afterAnswer = null;
    action();
  }
}

function drawRows(from, to, looks) {
  var list = document.createDocumentFragment();
  for (var i = from; i < to; i++) list.appendChild(resultItem(searching.shown.rows[i], searching.shown.words, looks));
  results.appendChild(list);
}

// Works on the batch until it is drawn, yielding every SLICE_MS; a new answer or a
// finished batch ends it.
function finishInSlices(batch) {
  var end = performance.now() + SLICE_MS;
  while (searching.unfinished === batch) {
    if (batch.from >= searching.shown.rows.length) return finishBatch();
    var to = Math.min(searching.shown.rows.length, batch.from + 10);
    drawRows(batch.from, to, batch.looks);
    batch.from = to;
    if (performance.now() > end) return later(function () { finishInSlices(batch); });
  }
}

// Draws what the last answer left at once: the list and the count are whole when it
// returns.
function finishBatch() {
  if (!searching.unfinished) return;
  var batch = searching.unfinished;
  searching.unfinished = null;
  drawRows(batch.from, searching.shown.rows.length, batch.looks);
  results.removeAttribute("aria-busy");
  showCount(searching.shown.answer, searching.shown.request);
}

function showCount(answer, request) {
  var total = answer.total;
  var typed = request.typed;
  var left = total - searching.shownRows;
  more.hidden = left <= 0;
  more.textContent = WORDS.showMore(Math.min(left, ROWS_AT_A_TIME));
  if (answer.read === 0) showLoading();
  else if (answer.read > 0) status.textContent = WORDS.resultsSoFar(total, typed, answer.read);
  else status.textContent = WORDS.results(total, typed, searching.shownRows, request.more);
}

// While the index loads, the worker says how far it has read.
function loadingProgress() {
  if (!input.value.trim()) showLoading();
}

// ---- How a row looks -------------------------------------------------------------

// What a row shows, found once for each row: its text (the link text as written,
// entities decoded; the index text where that is empty), the title of its target
// when that says more, and where it was found.
function lookOf(row) {
  if (row.look) return row.look;
  var text = row.page !== null ? row.title : withoutRepeatedTerm(plainText(row.display).trim()) || row.text || row.title;
  var title = row.page !== null ? "" : row.title;
  if (title && fold(title) === fold(text)) title = "";
  var where = WORDS.foundOn(row.sources, row.source);
  row.look = { text: text, title: title, where: where, key: text + "\n" + title + "\n" + where };
  return row.look;
}

// An index term's row shows "term \u2014 link text"; where an index links a term with
// the term itself ("LIKE \u2014 LIKE"), once is enough.
function withoutRepeatedTerm(text) {
  var dash = text.indexOf(" \u2014 ");
  return dash > 0 && fold(text.slice(0, dash)) === fold(text.slice(dash + 3)) ? text.slice(0, dash) : text;
}

// What tells a row apart from others that look the same: its index text when the row
// does not show it (a term, a heading), else what the worker found (placeName).
function telling(row) {
  var look = lookOf(row);
  if (row.text.trim() && fold(look.text).indexOf(fold(row.text)) < 0) return row.text.trim();
  return row.place;
}

// The looks of the rows listed, with the number of rows that show each.
function countLooks(list) {
  var counts = new Map();
  for (var i = 0; i < list.length; i++) {
    var key = lookOf(list[i]).key;
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  return counts;
}

function resultItem(row, words, looks) {
  var item = element("li");
  var box = element(row.safe ? "a" : "span", "row");
  if (row.safe) box.href = row.target;
  var look = lookOf(row);
  var text = element("span", "text");
  appendMarked(text, look.text, words);
  box.appendChild(text);
  var where = element("span", "where");
  if (row.page !== null) {
    where.appendChild(document.createTextNode(WORDS.pageRow));
    appendMarked(where, row.page.replace(/\\/g, "/"), words);
  } else {
    if (look.title) {
      box.appendChild(document.createTextNode(" "));
      box.appendChild(element("span", "title", look.title));
    }
    var part = looks.get(look.key) > 1 ? telling(row) : "";
    if (part) {
      appendMarked(where, part, words);
      if (look.where) where.appendChild(document.createTextNode(" \u00b7 "));
    }
    if (look.where) where.appendChild(document.createTextNode(look.where));
  }
  if (where.firstChild) box.appendChild(where);
  if (row.summary) appendMarked(box.appendChild(element("span", "summary")), row.summary, words);
  item.appendChild(box);
  if (row.spots) item.appendChild(spotList(row.spots, words));
  return item;
}

// The spots of a row's page under it: the first SPOTS_SHOWN, and a button that opens
// the rest.
var SPOTS_SHOWN = 5;
function spotList(spots, words) {
  var list = element("ul", "spots");
  var add = function (from, to) {
    for (var i = from; i < to; i++) {
      var spot = element("li");
      var link = element("a", "spot");
      var href = safeHref(spots[i].target);
      if (href) link.href = href;
      appendMarked(link, spots[i].place || spots[i].target, words);
      spot.appendChild(link);
      list.appendChild(spot);
    }
  };
  add(0, Math.min(spots.length, SPOTS_SHOWN));
  if (spots.length > SPOTS_SHOWN) {
    var rest = element("li");
    var open = element("button", "spots-more", WORDS.moreSpots(spots.length - SPOTS_SHOWN));
    open.type = "button";
    open.addEventListener("click", function () {
      rest.remove();
      add(SPOTS_SHOWN, spots.length);
      var next = list.children[SPOTS_SHOWN];
      if (next) next.querySelector("a").focus();
    });
    rest.appendChild(open);
    list.appendChild(rest);
  }
  return list;
}

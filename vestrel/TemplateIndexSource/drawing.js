// The text of a row as the page shows it: the link text of its first entry, as
// written (entities decoded); the index text where that is empty.
function shownText(row) {
  if (row.page) return targetTitle(row.info);
  var display = String(data.linkname[row.entry] || "");
  var prefix = row.source ? fileName(row.source.name) + " - " : "";
  var cut = prefix && display.lastIndexOf(prefix, 0) === 0 ? prefix.length : display.indexOf(" - ") + 3;
  var text = plainText(display.slice(Math.max(cut, 0))).trim();
  return text || row.text || targetTitle(row.info);
}

// What a row shows, found once for each row: its text, the title of its target when
// that says more, and where it was found.
function lookOf(row) {
  if (row.look) return row.look;
  var shown = shownText(row);
  var title = row.page ? "" : targetTitle(row.info);
  if (title && fold(title) === fold(shown)) title = "";
  var where = "";
  if (row.sources === 1) where = "found on " + targetTitle(row.source.info);
  else if (row.sources > 1) where = "found on " + number(row.sources) + " pages";
  row.look = { text: shown, title: title, where: where, key: shown + "\n" + title + "\n" + where };
  return row.look;
}

// An anchor in words when its words tell something: "#array-agg" is "array agg", but
// "#a1b2-c" or "#l00123" is nothing.
function anchorInWords(target) {
  var hash = target.indexOf("#");
  if (hash < 0) return "";
  var anchor = target.slice(hash + 1);
  try {
    anchor = decodeURIComponent(anchor);
  } catch (e) {
    // Read as written.
  }
  var words = anchor.split(/[^\p{L}\p{N}]+/u).filter(Boolean);
  var telling = words.some(function (word) { return /^\p{L}{3,}$/u.test(word); }) &&
    words.every(function (word) { return /^(\p{L}+|\p{N}+)$/u.test(word); });
  return telling ? words.join(" ") : "";
}

// What tells a row apart from others that look the same: its index text when the row
// does not show it (a term, a heading), else its anchor in words.
function telling(row) {
  var look = lookOf(row);
  if (row.text.trim() && fold(look.text).indexOf(fold(row.text)) < 0) return row.text.trim();
  return anchorInWords(row.target);
}

// The looks of the rows listed, with the number of rows that show each.
function countLooks(ordered) {
  var counts = new Map();
  for (var i = 0; i < ordered.length; i++) {
    var key = lookOf(rows[ordered[i]]).key;
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  return counts;
}

function resultItem(row, words, looks) {
  var item = element("li");
  var box = element(row.info.safe ? "a" : "span", "row");
  if (row.info.safe) box.href = row.target;
  var look = lookOf(row);
  var text = element("span", "text");
  appendMarked(text, look.text, words);
  box.appendChild(text);
  var where = element("span", "where");
  if (row.page) {
    where.appendChild(document.createTextNode("Page \u00b7 "));
    appendMarked(where, row.page.name.replace(/\\/g, "/"), words);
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
  item.appendChild(box);
  return item;
}

var found = nothingFound();
var shownRows = 0;   // the rows of the results so far, drawn or about to be
// What a key or "Show more" leaves for after the frame: the rows still to draw, the
// rest of the search, and the count: { found, ordered, looks, from, typed, more }.
var unfinished = null;

function drawRows(ordered, from, to, words, looks) {
  var list = document.createDocumentFragment();
  for (var i = from; i < to; i++) list.appendChild(resultItem(rows[ordered[i]], words, looks));
  results.appendChild(list);
}

// Draws a batch of rows: a screenful now; the rest, and the count, after the frame,
// in slices between which the next key is handled. The first row of the batch.
function showRows(count, typed, more) {
  finishBatch();
  var ordered = firstRows(found, shownRows + count);
  var now = Math.min(ordered.length, shownRows + ROWS_BEFORE_THE_FRAME);
  var looks = countLooks(ordered);
  drawRows(ordered, shownRows, now, markedWords(found), looks);
  var first = results.children[shownRows];
  shownRows = ordered.length;
  var batch = { found: found, ordered: ordered, looks: looks, from: now, typed: typed, more: more };
  unfinished = batch;
  if (now === ordered.length && found.complete) {
    finishBatch();
  } else {
    results.setAttribute("aria-busy", "true");
    requestAnimationFrame(function () { setTimeout(function () { finishInSlices(batch); }); });
  }
  return first;
}

// One small step of what a batch left: a few rows drawn, or some candidates looked
// at. False when nothing is left.
function stepBatch(batch) {
  if (batch.from < batch.ordered.length) {
    var to = Math.min(batch.ordered.length, batch.from + 10);
    drawRows(batch.ordered, batch.from, to, markedWords(batch.found), batch.looks);
    batch.from = to;
    return true;
  }
  if (batch.found.complete) return false;
  scan(batch.found, 4096);
  return true;
}

// Works on the batch until it is done, yielding every SLICE_MS; a new search or a
// finished batch ends it.
function finishInSlices(batch) {
  var end = performance.now() + SLICE_MS;
  while (unfinished === batch) {
    if (!stepBatch(batch)) return finishBatch();
    if (performance.now() > end) return later(function () { finishInSlices(batch); });
  }
}

// Completes what showRows left at once: the list, the search and the count are whole
// when it returns.
function finishBatch() {
  if (!unfinished) return;
  var batch = unfinished;
  unfinished = null;
  drawRows(batch.ordered, batch.from, batch.ordered.length, markedWords(batch.found), batch.looks);
  scan(batch.found, Infinity);
  results.removeAttribute("aria-busy");
  showCount(matchCount(batch.found), batch.typed, batch.more);
}

// A new search: what the last one left is not needed, nor its "Show more".
function drop() {
  unfinished = null;
  results.removeAttribute("aria-busy");
  more.hidden = true;
}

function showCount(total, typed, afterMore) {
  var left = total - shownRows;
  more.hidden = left <= 0;
  more.textContent = "Show " + number(Math.min(left, ROWS_AT_A_TIME)) + " more";
  if (afterMore) status.textContent = (left > 0 ? "The first " + number(shownRows) + " of " : "All ") +
    number(total) + " results for " + quote(typed) + ".";
  else if (!total) status.textContent = "Nothing found for " + quote(typed) + ".";
  else if (total === 1) status.textContent = "1 result for " + quote(typed) + ".";
  else if (left > 0) status.textContent = "The first " + number(shownRows) + " of " + number(total) + " results for " + quote(typed) + ".";
  else status.textContent = number(total) + " results for " + quote(typed) + ".";
}

function search() {
  var typed = input.value.trim();
  if (!ready) {
    showLoading();
    return;
  }
  var query = fold(typed);
  drop();
  results.replaceChildren();
  shownRows = 0;
  if (!query) {
    previous = null;
    found = nothingFound();
    status.textContent = entries ? "Type a word to find it in every page of the help: \u2193 moves to the results, Enter opens the first." : "";
    filterPages([]);
    return;
  }
  found = previous = find(query);
  showRows(ROWS_AT_A_TIME, typed, false);
  filterPages(found.words);
}

// ---- Misspelled words --------------------------------------------------------------

// A query word of this many letters or more also finds the words of the index one edit
// away from it (a letter inserted, left out or changed, or two neighbours swapped);
// from LONG_WORD letters on, two edits. Shorter words are near too many others ("maps"
// and "map", "list" and "lost"). Numbers are not misspelt: a near word has the digits
// of the query word ("item12" is not near "item13").
var SHORTEST_NEAR_WORD = 5;
var LONG_WORD = 8;
// A query with fewer matches than a screenful also lists the rows of near words.
var FEW_MATCHES = 20;

// The words of the row texts: for each, the rows that hold it, in row order; and the
// words by their length. Made once, after loading, from `learned` on.
var vocabulary = { rows: new Map(), byLength: [], learned: 0 };

function wordsOf(text) {
  return text.match(/[a-z0-9_\u0080-\uffff]+/g) || [];
}

// Adds the words of row i to the vocabulary.
function learnRow(i) {
  var words = wordsOf(index.searchTexts[i]);
  for (var k = 0; k < words.length; k++) {
    var word = words[k];
    var list = vocabulary.rows.get(word);
    if (!list) {
      list = [];
      vocabulary.rows.set(word, list);
      (vocabulary.byLength[word.length] || (vocabulary.byLength[word.length] = [])).push(word);
    }
    if (list[list.length - 1] !== i) list.push(i);
  }
}

// Learns the next row not learned yet: false when there is none.
function learnNextRow() {
  if (vocabulary.learned >= index.searchTexts.length) return false;
  learnRow(vocabulary.learned++);
  return true;
}

// Learns the rows not learned yet: all of them, at once when a search needs them.
function learnAllRows() {
  while (learnNextRow());
}

// Whether a and b are at most `most` edits apart (the optimal string alignment distance,
// which counts a swap of neighbours as one edit). Only the band of the table within
// `most` of its diagonal is worked out, and the work stops once every cell of a row
// is over `most`.
var editRows = [new Int32Array(0), new Int32Array(0), new Int32Array(0)];
function withinEdits(a, b, most) {
  if (Math.abs(a.length - b.length) > most) return false;
  if (editRows[0].length <= b.length) editRows = editRows.map(function () { return new Int32Array(b.length * 2 + 2); });
  var beforeLast = editRows[0];
  var last = editRows[1];
  var row = editRows[2];
  var over = most + 1;
  for (var j = 0; j <= b.length; j++) last[j] = j;
  for (var i = 1; i <= a.length; i++) {
    var from = Math.max(1, i - most);
    var to = Math.min(b.length, i + most);
    row[0] = i;
    if (from > 1) row[from - 1] = over;
    var least = from > 1 ? over : i;
    for (j = from; j <= to; j++) {
      var cost = a.charCodeAt(i - 1) === b.charCodeAt(j - 1) ? 0 : 1;
      var best = Math.min(last[j] + 1, row[j - 1] + 1, last[j - 1] + cost);
      if (i > 1 && j > 1 && a.charCodeAt(i - 1) === b.charCodeAt(j - 2) && a.charCodeAt(i - 2) === b.charCodeAt(j - 1)) {
        best = Math.min(best, beforeLast[j - 2] + 1);
      }
      row[j] = best;
      if (best < least) least = best;
    }
    if (to < b.length) row[to + 1] = over;
    if (least > most) return false;
    var spare = beforeLast;
    beforeLast = last;
    last = row;
    row = spare;
  }
  return last[b.length] <= most;
}

function digitsOf(word) {
  return word.replace(/[^0-9]+/g, "");
}

// The words of the index near `word`, itself left out.
function nearWords(word) {
  if (word.length < SHORTEST_NEAR_WORD) return [];
  var most = word.length >= LONG_WORD ? 2 : 1;
  var digits = digitsOf(word);
  var near = [];
  for (var length = word.length - most; length <= word.length + most; length++) {
    var list = vocabulary.byLength[length] || [];
    for (var k = 0; k < list.length; k++) {
      var other = list[k];
      if (other !== word && withinEdits(word, other, most) && digitsOf(other) === digits) near.push(other);
    }
  }
  return near;
}

// The near forms of a query word: { word, part }, `part` being the word of the index
// that the form holds. A word joined of several ("std::vectr", "os.pth") has a form for
// each of its words that has near words, the others kept ("std::vector").
function nearForms(word) {
  var parts = wordsOf(word);
  if (parts.length === 1 && parts[0] === word) {
    return nearWords(word).map(function (other) { return { word: other, part: other }; });
  }
  var forms = [];
  var from = 0;
  parts.forEach(function (part) {
    var at = word.indexOf(part, from);
    from = at + part.length;
    nearWords(part).forEach(function (other) {
      forms.push({ word: word.slice(0, at) + other + word.slice(from), part: other });
    });
  });
  return forms;
}

// Whether `word` stands in `text` as a whole word.
function holdsWord(text, word) {
  for (var at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
    var end = at + word.length;
    if ((at === 0 || !isWordCharacter(text.charCodeAt(at - 1))) &&
      (end === text.length || !isWordCharacter(text.charCodeAt(end)))) return true;
  }
  return false;
}

// The rows that hold, for every word of the query, that word or a word near it, and
// not every word itself (those are the exact matches), in row order: { rows, words },
// `words` being the near words found in them.
function nearMatches(queryWords) {
  var long = queryWords.some(function (word) {
    return wordsOf(word).some(function (part) { return part.length >= SHORTEST_NEAR_WORD; });
  });
  if (!long) return { rows: [], words: [] };
  learnAllRows();
  var near = queryWords.map(nearForms);
  var bases = singularsOf(queryWords);
  var candidates = [];
  var seen = new Uint8Array(index.searchTexts.length);
  near.forEach(function (forms) {
    forms.forEach(function (form) {
      vocabulary.rows.get(form.part).forEach(function (i) {
        if (!seen[i]) candidates.push(i);
        seen[i] = 1;
      });
    });
  });
  candidates.sort(function (a, b) { return a - b; });
  var used = new Set();
  var matched = candidates.filter(function (i) {
    var text = index.searchTexts[i];
    var held = [];
    for (var w = 0; w < queryWords.length; w++) {
      if (holdsForm(text, queryWords[w], bases[w])) continue;
      var found = near[w].filter(function (form) { return holdsWord(text, form.word); });
      if (!found.length) return false;
      held = held.concat(found.map(function (form) { return form.word; }));
    }
    held.forEach(function (word) { used.add(word); });
    return held.length > 0;
  });
  return { rows: matched, words: Array.from(used) };
}

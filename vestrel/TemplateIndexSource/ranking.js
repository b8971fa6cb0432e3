// A stable sort of `order` (row numbers) by key[row], a small whole number, lowest
// first: one counting pass, linear in the rows.
function countingSort(order, key) {
  var highest = 0;
  for (var i = 0; i < key.length; i++) if (key[i] > highest) highest = key[i];
  var starts = new Int32Array(highest + 2);
  for (i = 0; i < order.length; i++) starts[key[order[i]] + 1]++;
  for (var k = 1; k < starts.length; k++) starts[k] += starts[k - 1];
  var sorted = new Int32Array(order.length);
  for (i = 0; i < order.length; i++) sorted[starts[key[order[i]]]++] = order[i];
  return sorted;
}

// Orders the rows as each group of a search lists them: by the length of their text;
// then by the pages that link to their page with that text (most first), whichever
// place of the page a row leads to; then by all links to their page; then a page's
// rows of one text together, the whole page before its anchors; then as in the index.
// Counting sorts over typed arrays, least telling key first: a sort by comparison
// takes many frames on a hundred thousand rows.
function sortRows() {
  var count = rows.length;
  var order = new Int32Array(count);
  for (var i = 0; i < count; i++) order[i] = i;
  var keys = rankKeys();
  order = countingSort(countingSort(countingSort(countingSort(order, keys.together), keys.fewerLinks),
    keys.fewerPages), keys.lengths);
  var sortedRows = new Array(count);
  var sortedTexts = new Array(count);
  for (i = 0; i < count; i++) {
    sortedRows[i] = rows[order[i]];
    sortedTexts[i] = searchTexts[order[i]];
  }
  rows = sortedRows;
  searchTexts = sortedTexts;
}

// The keys of sortRows for each row, all small whole numbers, lowest first. The rows
// of a page and a text are a group (made by addEntry): they share the most pages any
// of them is found on, and the place of the group's first row, doubled, plus one for
// an anchor.
function rankKeys() {
  var count = rows.length;
  var keys = { lengths: new Int32Array(count), fewerPages: new Int32Array(count),
    fewerLinks: new Int32Array(count), together: new Int32Array(count) };
  var mostPages = 0;
  var mostLinks = 0;
  for (var i = 0; i < count; i++) {
    var row = rows[i];
    row.group.pages = Math.max(row.group.pages, row.sources);
    mostPages = Math.max(mostPages, row.group.pages);
    mostLinks = Math.max(mostLinks, row.info.links);
  }
  for (i = 0; i < count; i++) {
    row = rows[i];
    keys.lengths[i] = searchTexts[i].length;
    keys.fewerPages[i] = mostPages - row.group.pages;
    keys.fewerLinks[i] = mostLinks - row.info.links;
    keys.together[i] = row.group.first * 2 + (row.target === row.info.key ? 0 : 1);
  }
  return keys;
}

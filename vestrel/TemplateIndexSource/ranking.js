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

// Orders the rows by the length of their text, then by the links to their target
// (most first), then as in the index: the order within each group of a search. Two
// counting sorts over typed arrays: a sort by comparison takes many frames on a
// hundred thousand rows.
function sortRows() {
  var count = rows.length;
  var lengths = new Int32Array(count);
  var fewerLinks = new Int32Array(count);
  var order = new Int32Array(count);
  var most = 0;
  for (var i = 0; i < count; i++) {
    lengths[i] = searchTexts[i].length;
    fewerLinks[i] = -rows[i].info.links;
    most = Math.min(most, fewerLinks[i]);
    order[i] = i;
  }
  for (i = 0; i < count; i++) fewerLinks[i] -= most;
  order = countingSort(countingSort(order, fewerLinks), lengths);
  var sortedRows = new Array(count);
  var sortedTexts = new Array(count);
  for (i = 0; i < count; i++) {
    sortedRows[i] = rows[order[i]];
    sortedTexts[i] = searchTexts[order[i]];
  }
  rows = sortedRows;
  searchTexts = sortedTexts;
}

// ---- Loading -----------------------------------------------------------------------

var ready = false;
var data = null;      // the arrays, once read
var expected = 0;     // the entries being loaded, for the loading message

function showLoading() {
  var query = input.value.trim();
  var count = expected;
  status.textContent = "Loading " + (count ? number(count) + (count === 1 ? " entry" : " entries") : "the index") +
    "\u2026" + (query ? " The search for " + quote(query) + " runs when they are in." : "");
}

function arraysNamed(names) {
  var data = {};
  Object.keys(DEFAULT_NAMES).forEach(function (key) {
    var value = window[names[key]];
    data[key] = key === "linktofiles" ? String(value === undefined ? "" : value) : Array.isArray(value) ? value : [];
  });
  return data;
}

// Folds the entries into rows, finds the titles and the search texts, in slices.
function prepare(names) {
  data = arraysNamed(names);
  entries = Math.min(data.link.length, data.linkname.length, data.index.length);
  expected = entries;
  showLoading();
  data.pageByKey = new Map();
  pages = data.filenames.map(function (name) {
    var page = { name: String(name), info: addressInfo(String(name)), own: null };
    if (!data.pageByKey.has(page.info.key)) data.pageByKey.set(page.info.key, page);
    return page;
  });
  forEachInSlices(entries, function (n) {
    addEntry(data, n);
  }, function () {
    rowsByKey = null;
    pages.forEach(function (page) {
      page.info.title = pageTitle(page);
    });
    addresses.forEach(function (info) {
      info.texts = null; // counted: only the most frequent text is kept
    });
    searchTexts = new Array(rows.length);
    forEachInSlices(rows.length, function (i) {
      searchTexts[i] = fold(rows[i].text);
    }, function () {
      sortRows();
      finish();
    });
  });
}

function finish() {
  ready = true;
  showContents(data.linktofiles);
  document.getElementById("all-pages-title").textContent = "All pages (" + number(pages.length) + ")";
  document.getElementById("summary").textContent = pages.length
    ? number(pages.length) + (pages.length === 1 ? " page, " : " pages, ") + number(entries) +
      (entries === 1 ? " entry" : " entries") + " to search."
    : "This index is empty: Vestrel fills it when it saves the index page.";
  if (allPages.open) listPages();
  main.removeAttribute("aria-busy");
  search();
}

function load() {
  var block = document.querySelector('script[type="text/x-index-data"]');
  if (!block) {
    // The block ran as an ordinary script: the arrays are filled.
    prepare(DEFAULT_NAMES);
    return;
  }
  var text = block.text;
  var names = arrayNames(text);
  expected = entryCount(text, names.link);
  showLoading();
  later(function () {
    readBlock(text, function (understood) {
      if (!understood) runAsScript(text);
      prepare(names);
    });
  });
}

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
    pages.forEach(function (page) {
      page.info.title = pageTitle(page);
    });
    nameTitles();
    addresses.forEach(function (info) {
      info.texts = null; // counted: only the most frequent text is kept
      info.groups = null;
    });
    searchTexts = new Array(rows.length);
    forEachInSlices(rows.length, function (i) {
      var row = rows[i];
      searchTexts[i] = fold(row.page ? withoutSharedParts(row.text, sharedParts) : row.text);
    }, function () {
      sortRows();
      finish();
    });
  });
}

// The part most page titles share is said once, under the heading, and not in every
// title.
var sharedParts = { prefix: "", suffix: "" };
function nameTitles() {
  var unique = new Map();
  pages.forEach(function (page) { unique.set(page.info.key, page.info); });
  var infos = Array.from(unique.values());
  sharedParts = sharedTitleParts(infos.map(function (info) { return info.title; }));
  infos.forEach(function (info) {
    info.title = withoutSharedParts(info.title, sharedParts);
  });
  var trim = function (part) {
    return part.replace(/^[\s\u2014\u2013|:\u00b7-]+|[\s\u2014\u2013|:\u00b7-]+$/g, "");
  };
  var said = [sharedParts.prefix, sharedParts.suffix].map(trim).filter(Boolean).join(" \u00b7 ");
  var line = document.getElementById("shared-title");
  line.textContent = said;
  line.hidden = !said;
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
  // The words of the rows, for misspelled queries, between keys.
  inSlices(function () {
    if (vocabulary.learned >= searchTexts.length) return false;
    learnRow(vocabulary.learned++);
    return true;
  }, function () {});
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

// ---- The page's words ----------------------------------------------------------------

// Every text the page says is chosen here; the other scripts put them in their places.
// Counts are grouped by thousands ("12,345"); a count of one takes the singular.

function counted(n, one, many) {
  return number(n) + " " + (n === 1 ? one : many);
}

var WORDS = {
  loading: function (read, query) {
    return "Loading the index\u2026" + (read ? " " + counted(read, "entry", "entries") + " so far." : "") +
      (query ? " The search for " + quote(query) + " runs as they come in." : "");
  },
  // An answer from the entries read so far: its rows may still move as more come in.
  resultsSoFar: function (total, typed, read) {
    return "Loading the index\u2026 " + counted(total, "result", "results") + " for " + quote(typed) + " in the first " +
      counted(read, "entry", "entries") + "; more may come.";
  },
  results: function (total, typed, shownRows, more) {
    var left = total - shownRows;
    if (more) return (left > 0 ? "The first " + number(shownRows) + " of " : "All ") + number(total) + " results for " + quote(typed) + ".";
    if (!total) return "Nothing found for " + quote(typed) + ".";
    if (total === 1) return "1 result for " + quote(typed) + ".";
    if (left > 0) return "The first " + number(shownRows) + " of " + number(total) + " results for " + quote(typed) + ".";
    return number(total) + " results for " + quote(typed) + ".";
  },
  typeAWord: "Type a word to find it in every page of the help: \u2193 moves to the results, Enter opens the first.",
  showMore: function (n) {
    return "Show " + number(n) + " more";
  },
  summary: function (pages, entries, passedOver) {
    if (!pages) return "This index is empty: Vestrel fills it when it saves the index page.";
    var said = counted(pages, "page", "pages") + ", " + counted(entries, "entry", "entries") + " to search.";
    if (!passedOver) return said;
    return said + " " + number(passedOver) + (passedOver === 1
      ? " line of the index was passed over: it is not a line Vestrel writes."
      : " lines of the index were passed over: they are not lines Vestrel writes.");
  },
  allPages: function (shown, all) {
    return "All pages (" + (shown < all ? number(shown) + " of " : "") + number(all) + ")";
  },
  noMarkedPage: "No page is marked for the contents.",
  foundOn: function (sources, source) {
    if (sources === 1) return "found on " + source;
    return sources > 1 ? "found on " + number(sources) + " pages" : "";
  },
  pageRow: "Page \u00b7 ",
  moreSpots: function (n) {
    return "and " + number(n) + " more";
  }
};

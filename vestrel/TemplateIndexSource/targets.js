// ---- Targets, pages and places -----------------------------------------------------

function fileName(path) {
  return path.slice(Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\")) + 1);
}

// What the part of an address before its "#" leads to, found once for each address:
// the resolved address (backslashes and "../" resolved, as the browser opens it),
// whether it may become a link, and whether it is a page at all.
// An address is kept as written when it is its own collapsed path; links from pages of
// other folders ("g1/../../x.htm", "g2/../../x.htm") meet by their collapsed path,
// before the costlier parse of an address: a big index has many more such ways of
// writing its targets than targets, up to one an entry, and each kept would keep the
// collector busy. So only collapsed paths (and the resolved addresses, which have a
// scheme and collapse to themselves) are kept: an address is looked up once, by its
// collapsed path.
function addressInfo(address) {
  var path = collapsedPath(address);
  return index.addresses.get(path) || parsedAddressInfo(path);
}

// A relative path with its "." and ".." segments taken out where they can be ("a/../b"
// is "b", "../b" stays), backslashes as slashes; an address of any other kind, or
// with a query, as it is. Read by hand: it is worked out for every entry.
var keptStarts = [];
var keptEnds = [];
function collapsedPath(address) {
  var first = address.charCodeAt(0);
  if (address.indexOf(".") < 0 || first === 47 || first === 92 || address.indexOf(":") >= 0 ||
    address.indexOf("?") >= 0) return address;
  var path = address.indexOf("\\") < 0 ? address : address.replace(/\\/g, "/");
  // The ".." segments it starts with stay: a path with no other dot segment is as
  // it is ("../../usr/share/doc/x.html", as an index beside a manual links to it).
  var up = 0;
  while (path.startsWith("../", up)) up += 3;
  if (path.indexOf("./", up) < 0 && path.charCodeAt(path.length - 1) !== 46) return path;
  var kept = 0;
  var ups = 0; // the ".." segments kept, all before the others
  for (var start = 0, end = 0; start <= path.length; start = end + 1) {
    end = path.indexOf("/", start);
    if (end < 0) end = path.length;
    var dots = dotSegment(path, start, end);
    if (dots === 1) continue;
    if (dots === 2 && kept > ups) {
      kept--;
      continue;
    }
    if (dots === 2) ups++;
    keptStarts[kept] = start;
    keptEnds[kept++] = end;
  }
  return keptSegments(path, kept);
}

// 1 for a segment ".", 2 for "..", else 0.
function dotSegment(path, start, end) {
  if (end - start === 1 && path.charCodeAt(start) === 46) return 1;
  return end - start === 2 && path.charCodeAt(start) === 46 && path.charCodeAt(start + 1) === 46 ? 2 : 0;
}

// The first `kept` segments of keptStarts and keptEnds joined by "/": one part of the
// path when they stand together in it, as they mostly do ("a/../b/c" is "b/c").
function keptSegments(path, kept) {
  if (!kept) return "";
  var together = true;
  for (var k = 1; k < kept && together; k++) together = keptStarts[k] === keptEnds[k - 1] + 1;
  if (together) return path.slice(keptStarts[0], keptEnds[kept - 1]);
  var joined = path.slice(keptStarts[0], keptEnds[0]);
  for (k = 1; k < kept; k++) joined += "/" + path.slice(keptStarts[k], keptEnds[k]);
  return joined;
}

function parsedAddressInfo(address) {
  var url = null;
  try {
    url = new URL(address, index.base);
  } catch (e) {
    url = null;
  }
  // Written differently ("a/../b.htm", "b.htm", with backslashes), it is still one target.
  var same = index.addresses.get(url ? url.href : address);
  if (same) {
    index.addresses.set(address, same);
    return same;
  }
  var path = url ? url.pathname : address.split("?")[0];
  var name = fileName(path);
  try {
    name = decodeURIComponent(name);
  } catch (e) {
    // Shown as written.
  }
  var info = {
    key: url ? url.href : address,
    safe: url !== null && SAFE_SCHEME.test(url.protocol),
    external: url !== null && isExternal(url),
    page: !NOT_A_PAGE.test(path),
    name: name || address,
    // Links to it from other pages, and the text that most of them have (counted in
    // its groups).
    links: 0,
    best: "",
    bestCount: 0,
    listed: null, // its page in the list, when it is one
    title: "",
    ownTitle: "", // a page not listed: the title the Save read
    summary: "", // the first sentence of the page, and of its sections by anchor
    summaries: null,
    titleForm: null, // the search form of its title, once a search asked
    titleFormOf: null, // the title that titleForm is the form of
    changes: 0, // rows made that lead into it, and new pages found on them: its places' names change
    // Its groups of rows, by their text.
    groups: null,
    groupsByForm: null // with places, the same by their search forms, for as many groups (placeRows)
  };
  index.addresses.set(info.key, info);
  index.addresses.set(address, info);
  return info;
}

// Whether an address leaves the help: a web or mail address outside the index page's
// folder.
function isExternal(url) {
  if (!/^(https?|ftp|mailto):$/.test(url.protocol)) return false;
  var folder = index.base.slice(0, index.base.lastIndexOf("/") + 1);
  return !folder || url.href.lastIndexOf(folder, 0) !== 0;
}

// The search form of the title of the page a row leads to.
// Made again when the title has changed: while the index loads, and once it is in.
function titleFormOf(info) {
  var title = targetTitle(info);
  if (info.titleFormOf !== title) {
    info.titleForm = searchForm(title);
    info.titleFormOf = title;
  }
  return info.titleForm;
}

// A link to the page of `info` with the text of `group`: the text that most links
// have, the first of them on a tie, is the page's best.
function countLink(info, group) {
  info.links++;
  if (group.blank) return;
  if (++group.links > info.bestCount) {
    info.best = group.text;
    info.bestCount = group.links;
  }
}

// Starts the rows again, for the pages of index.data (see arraysNamed).
function beginRows() {
  index.addresses = new Map();
  index.rows = [];
  index.searchTexts = [];
  index.entries = 0;
  index.source = null;
  index.scopes = { from: 0, deepest: 0 };
  index.data.pageByKey = new Map();
  index.titlesRead = Boolean(index.data.places);
  index.pages = index.data.filenames.map(function (name) {
    var page = { name: String(name), info: addressInfo(String(name)), own: null };
    if (!index.data.pageByKey.has(page.info.key)) index.data.pageByKey.set(page.info.key, page);
    page.info.listed = page;
    return page;
  });
}

// Adds entry n of the arrays: a page's own entry ("File - ...") makes the following
// links that page's; a link to a target that is not a page is left out; a link with
// the same target and text as an earlier one adds its page to that row. The rows of
// a page and a text make a group (see rankKeys), which keeps them: the
// row of the whole page, and those of its anchors.
function addEntry(n) {
  var address = String(index.data.link[n] === undefined ? "" : index.data.link[n]);
  var text = String(index.data.index[n] === undefined ? "" : index.data.index[n]);
  var display = String(index.data.linkname[n] === undefined ? "" : index.data.linkname[n]);
  var hash = address.indexOf("#");
  var info = addressInfo(hash < 0 ? address : address.slice(0, hash));
  var own = hash < 0 && display.lastIndexOf("File - ", 0) === 0 ? index.data.pageByKey.get(info.key) : null;
  if (index.data.places && !own && hash < 0 && display.lastIndexOf("Title - ", 0) === 0 && !index.data.pageByKey.has(info.key)) {
    // A page the list does not hold, named by its own title.
    info.ownTitle = text;
    return;
  }
  var prose = index.data.places && display.lastIndexOf("Summary - ", 0) === 0;
  var anchor = hash < 0 ? "" : address.slice(hash);
  if (prose) keepSummary(info, anchor, text);
  if (own) {
    index.source = own;
    if (own.own === null) own.own = text;
  } else if (!info.page) {
    return;
  }
  var group = groupOf(info, text);
  if (!own && !prose && (!index.source || index.source.info !== info)) countLink(info, group);
  var row = placeRow(group, anchor);
  if (!row) {
    row = { entry: n, text: text, target: info.key + anchor, info: info, page: own, source: own ? null : index.source,
      sources: 0, lastSource: null, group: group, scopes: 0, place: null, placeAt: 0, prose: prose };
    info.changes++;
    if (!anchor) group.whole = row;
    else keepAnchorRow(group, anchor, row);
    index.rows.push(row);
  }
  if (!own && index.source && index.source !== row.lastSource) {
    row.sources++;
    row.lastSource = index.source;
    info.changes++;
    if (row.sources > group.pages) group.pages = row.sources;
  }
}

// The group of a page's rows of one text, made when the text first leads there: where
// its first row stands, the most pages any of its rows is found on, the links with its
// text (when it is not blank), and its rows.
function groupOf(info, text) {
  var groups = info.groups || (info.groups = new Map());
  var group = groups.get(text);
  if (!group) {
    group = { first: index.rows.length, pages: 0, text: text, blank: !text.trim(), links: 0, whole: null, anchor: "",
      anchorRow: null, anchors: null };
    groups.set(text, group);
  }
  return group;
}

// The first sentence of a page ("") or of its section at `anchor`, shown under the
// rows that lead there.
function keepSummary(info, anchor, sentence) {
  if (!anchor) info.summary = info.summary || sentence;
  else (info.summaries || (info.summaries = new Map())).set(anchor, sentence);
}

// A page whose first heading has an id (a section, as Sphinx writes its pages) has no
// sentence of its own: that section's, the first kept, speaks for it.
function summaryOf(info, anchor) {
  if (!anchor) return info.summary || (info.summaries ? info.summaries.values().next().value : "");
  return (info.summaries && info.summaries.get(anchor)) || "";
}

// A group's row of a place: of the whole page, or of an anchor ("#x").
function placeRow(group, anchor) {
  return anchor ? anchorRow(group, anchor) : group.whole;
}

// The anchor of a row's place ("#x"), or "" for the whole page.
function anchorOf(row) {
  return row.target.slice(row.info.key.length);
}

// A group's row of an anchor. Most groups have one anchor at most: a map is made for
// the second, as a map for each of a hundred thousand groups keeps the collector busy.
function anchorRow(group, anchor) {
  if (group.anchor === anchor) return group.anchorRow;
  return group.anchors ? group.anchors.get(anchor) : null;
}

function keepAnchorRow(group, anchor, row) {
  if (!group.anchorRow) {
    group.anchor = anchor;
    group.anchorRow = row;
  } else {
    (group.anchors || (group.anchors = new Map())).set(anchor, row);
  }
}

// A page's title: the index text of its own entry when that is not just its file
// name; otherwise the link text that most often leads to it from other pages;
// otherwise its file name.
function pageTitle(page) {
  var name = fileName(page.name);
  var own = page.own === null ? "" : page.own;
  if (own.trim() && own !== name.replace(/"/g, "")) return own;
  return page.info.best || name;
}

// Separators after which a title's shared prefix ends, or before which its shared
// suffix begins: " — Python 3.11.2 documentation", "libstdc++: ".
var TITLE_SEPARATORS = [" \u2014 ", " \u2013 ", " - ", " | ", " \u00b7 ", ": "];

// The prefix and suffix, each running up to a separator, that at least half of the
// titles share (and more than one): the longest of each, or "".
function sharedTitleParts(titles) {
  var prefixes = new Map();
  var suffixes = new Map();
  titles.forEach(function (title) {
    var seen = new Set();
    TITLE_SEPARATORS.forEach(function (separator) {
      for (var at = title.indexOf(separator); at > 0; at = title.indexOf(separator, at + 1)) {
        var end = at + separator.length;
        if (end >= title.length) continue;
        [["<" + title.slice(0, end), prefixes], [">" + title.slice(at), suffixes]].forEach(function (part) {
          if (seen.has(part[0])) return;
          seen.add(part[0]);
          part[1].set(part[0], (part[1].get(part[0]) || 0) + 1);
        });
      }
    });
  });
  var longest = function (counts) {
    var best = "";
    counts.forEach(function (count, part) {
      if (count > 1 && count * 2 >= titles.length && part.length - 1 > best.length) best = part.slice(1);
    });
    return best;
  };
  return { prefix: longest(prefixes), suffix: longest(suffixes) };
}

// `title` without the parts most titles share; as it is when nothing else is left.
function withoutSharedParts(title, shared) {
  var start = shared.prefix && title.lastIndexOf(shared.prefix, 0) === 0 ? shared.prefix.length : 0;
  var end = shared.suffix && title.length - shared.suffix.length > start &&
    title.indexOf(shared.suffix, title.length - shared.suffix.length) >= 0 ? title.length - shared.suffix.length : title.length;
  var rest = title.slice(start, end);
  return rest.trim() ? rest : title;
}

// With places, the Save read the titles of the pages it could: any other target that
// is not listed goes by its file name, not by a stray text of a link to it.
// While the index loads, a listed page's title is made of the entries read so far.
function targetTitle(info) {
  var title = info.title || (!index.ready && info.listed ? pageTitle(info.listed) : "");
  if (index.titlesRead) return title || info.ownTitle || info.name;
  return title || info.best || info.name;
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

// What tells the place of a row apart from others of its look (the overloads of a
// member, linked by one text from a members index): its anchor in words; or else
// another name of the place, the longest that the place's own page gives it (its
// heading, "lower_bound() [2/4]", or a table of its members), or else the longest
// from other pages that holds the row's text ("std::set::lower_bound"). Found once
// for a row, as it is shown.
// While the index loads, the names of a place still come in: found again when its page
// has changed since.
function placeName(row) {
  if (row.place === null || row.placeAt !== row.info.changes) {
    row.place = anchorInWords(row.target) || otherName(row);
    row.placeAt = row.info.changes;
  }
  return row.place;
}

function otherName(row) {
  var anchor = anchorOf(row);
  if (!anchor || !row.info.groups) return "";
  var text = fold(row.text);
  var own = "";
  var holding = "";
  row.info.groups.forEach(function (group, name) {
    var named = anchorRow(group, anchor);
    if (!named || !/\p{L}/u.test(name) || fold(name) === text) return;
    if (ownPage(named, row.info)) {
      if (name.length > own.length) own = name;
    } else if (name.length > holding.length && fold(name).indexOf(text) >= 0) {
      holding = name;
    }
  });
  return (own || holding).trim();
}

// Whether the place's own page is among those found to link to it with the text of
// `row` (the first and the last of them are kept).
function ownPage(row, info) {
  return (row.source !== null && row.source.info === info) || (row.lastSource !== null && row.lastSource.info === info);
}

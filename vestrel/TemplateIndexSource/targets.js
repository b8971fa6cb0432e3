// ---- Targets, pages and places -----------------------------------------------------

function safeHref(address) {
  var url;
  try {
    url = new URL(address, document.baseURI);
  } catch (e) {
    return null;
  }
  return SAFE_SCHEME.test(url.protocol) ? url.href : null;
}

function fileName(path) {
  return path.slice(Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\")) + 1);
}

// What the part of an address before its "#" leads to, found once for each address:
// the resolved address (backslashes and "../" resolved, as the browser opens it),
// whether it may become a link, and whether it is a page at all.
var addresses = new Map();
function addressInfo(address) {
  var info = addresses.get(address);
  if (info) return info;
  var url = null;
  try {
    url = new URL(address, document.baseURI);
  } catch (e) {
    url = null;
  }
  // Written differently ("a/../b.htm", "b.htm", with backslashes), it is still one target.
  var same = addresses.get(url ? url.href : address);
  if (same) {
    addresses.set(address, same);
    return same;
  }
  var path = url ? url.pathname : address.split("?")[0];
  var name = fileName(path);
  try {
    name = decodeURIComponent(name);
  } catch (e) {
    // Shown as written.
  }
  info = {
    key: url ? url.href : address,
    safe: url !== null && SAFE_SCHEME.test(url.protocol),
    page: !NOT_A_PAGE.test(path),
    name: name || address,
    // Links to it from other pages, and how often each text leads to it.
    links: 0,
    texts: null,
    best: "",
    bestCount: 0,
    title: ""
  };
  addresses.set(address, info);
  addresses.set(info.key, info);
  return info;
}

function countLink(info, text) {
  info.links++;
  if (!text.trim()) return;
  if (!info.texts) info.texts = new Map();
  var count = (info.texts.get(text) || 0) + 1;
  info.texts.set(text, count);
  if (count > info.bestCount) {
    info.best = text;
    info.bestCount = count;
  }
}

var pages = [];       // { name, info, own: index text of its own entry }
var rows = [];        // the places, best first once loaded; see addEntry
var searchTexts = []; // folded text of each row
var entries = 0;

// Adds entry n of the arrays: a page's own entry ("File - ...") makes the following
// links that page's; a link to a target that is not a page is left out; a link with
// the same target and text as an earlier one adds its page to that row.
var source = null;
var rowsByKey = new Map();
function addEntry(data, n) {
  var address = String(data.link[n] === undefined ? "" : data.link[n]);
  var text = String(data.index[n] === undefined ? "" : data.index[n]);
  var display = String(data.linkname[n] === undefined ? "" : data.linkname[n]);
  var hash = address.indexOf("#");
  var info = addressInfo(hash < 0 ? address : address.slice(0, hash));
  var own = hash < 0 && display.lastIndexOf("File - ", 0) === 0 ? data.pageByKey.get(info.key) : null;
  if (own) {
    source = own;
    if (own.own === null) own.own = text;
  } else if (!info.page) {
    return;
  } else if (!source || source.info !== info) {
    countLink(info, text);
  }
  var target = hash < 0 ? info.key : info.key + address.slice(hash);
  var key = target + "\n" + text;
  var row = rowsByKey.get(key);
  if (!row) {
    row = { entry: n, text: text, target: target, info: info, page: own, source: own ? null : source,
      sources: 0, lastSource: null };
    rowsByKey.set(key, row);
    rows.push(row);
  }
  if (!own && source && source !== row.lastSource) {
    row.sources++;
    row.lastSource = source;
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

function targetTitle(info) {
  return info.title || info.best || info.name;
}

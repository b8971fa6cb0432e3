// Rows drawn at a time; "Show more" draws the next ones.
var ROWS_AT_A_TIME = 200;
// Rows drawn before the next frame, more than a screen holds; the rest of the 200
// follow it, in slices between which the next key is handled.
var ROWS_BEFORE_THE_FRAME = 40;
// How often the page looks for more of the update block while the browser reads it,
// in milliseconds.
var BLOCK_POLL_MS = 40;

var main = document.querySelector("main");
var input = document.getElementById("search");
var results = document.getElementById("results");
var status = document.getElementById("status");
var more = document.getElementById("more");
var allPages = document.getElementById("all-pages");
var pagesList = document.getElementById("pages");

function element(tag, className, text) {
  var node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}

// A count with its thousands grouped ("12,345"), made by hand: the first call of
// toLocaleString loads the locale's data, which cost 13 ms of the way to the first answer.
function number(n) {
  if (!Number.isSafeInteger(n) || n < 0) return n.toLocaleString("en-US");
  var digits = String(n);
  var grouped = digits.slice(0, (digits.length - 1) % 3 + 1);
  for (var i = grouped.length; i < digits.length; i += 3) grouped += "," + digits.slice(i, i + 3);
  return grouped;
}

function quote(text) {
  return "\u201c" + text + "\u201d";
}

function safeHref(address) {
  var url;
  try {
    url = new URL(address, document.baseURI);
  } catch (e) {
    return null;
  }
  return SAFE_SCHEME.test(url.protocol) ? url.href : null;
}

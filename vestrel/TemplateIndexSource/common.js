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

function number(n) {
  return n.toLocaleString("en-US");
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

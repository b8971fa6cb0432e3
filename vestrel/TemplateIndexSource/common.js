// Rows drawn at a time; "Show more" draws the next ones.
var ROWS_AT_A_TIME = 200;
// Rows drawn before the next frame, more than a screen holds; the rest of the 200,
// and the count of all matches, follow it. Drawing rows and counting the matches of
// a short query are most of a key's work: a key's first rows show in half the time.
var ROWS_BEFORE_THE_FRAME = 40;
// The longest stretch of loading work between two turns of the event loop, in
// milliseconds: keys, clicks and frames never wait longer while a big index loads.
var SLICE_MS = 12;
// Targets that are not pages to read, judged by the extension of their path.
var NOT_A_PAGE = /\.(css|js|mjs|json|map|png|jpe?g|gif|svg|webp|avif|ico|bmp|tiff?|woff2?|ttf|otf|eot)$/i;
// Addresses that open a document: a page's "javascript:" address must not run from here.
var SAFE_SCHEME = /^(https?|ftp|file|mailto):$/;
var DEFAULT_NAMES = { index: "my_indexs", link: "my_link", linkname: "my_linkname",
  linktofiles: "my_linkfiles", filenames: "my_filenames" };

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

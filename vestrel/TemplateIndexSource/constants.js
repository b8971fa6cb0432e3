// ---- Limits and names, for the page and for its index worker -------------------------

// The longest stretch of work between two turns of the event loop, in milliseconds:
// keys, clicks, frames and searches never wait longer while a big index loads.
var SLICE_MS = 12;
// Targets that are not pages to read, judged by the extension of their path.
var NOT_A_PAGE = /\.(css|js|mjs|json|map|png|jpe?g|gif|svg|webp|avif|ico|bmp|tiff?|woff2?|ttf|otf|eot)$/i;
// Addresses that open a document: a page's "javascript:" address must not run from here.
var SAFE_SCHEME = /^(https?|ftp|file|mailto):$/;
var DEFAULT_NAMES = { index: "my_indexs", link: "my_link", linkname: "my_linkname",
  linktofiles: "my_linkfiles", filenames: "my_filenames" };

// The arrays of the index by their kind, from `values` (an update block's, or the
// page's own variables) under `names`: an array for each list ([] where there is
// none), a text for the marked pages.
function arraysNamed(values, names) {
  var data = {};
  Object.keys(DEFAULT_NAMES).forEach(function (key) {
    var value = values[names[key]];
    data[key] = key === "linktofiles" ? String(value === undefined ? "" : value) : Array.isArray(value) ? value : [];
  });
  return data;
}

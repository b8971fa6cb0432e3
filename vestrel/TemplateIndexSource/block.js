// ---- Reading the update block ------------------------------------------------------

// The array names that the block's key lines give; the defaults where a line is missing.
var KEYS = [["//index=", "index"], ["//link=", "link"], ["//linkname=", "linkname"],
  ["//linktofiles=", "linktofiles"], ["//filenames=", "filenames"]];
function arrayNames(text) {
  var names = Object.assign({}, DEFAULT_NAMES);
  var end = text.indexOf("//...name files in index...//");
  text.slice(0, Math.max(end, 0)).split("\n").forEach(function (line) {
    var key = KEYS.find(function (k) { return line.indexOf(k[0]) >= 0; });
    if (key) names[key[1]] = line.slice(line.indexOf(key[0]) + key[0].length).replace(/\r$/, "");
  });
  return names;
}

// The number of entries: one more than the number of the block's last link element.
function entryCount(text, linkName) {
  var at = text.lastIndexOf("\n" + linkName + "[");
  if (at < 0) return 0;
  return (parseInt(text.slice(at + linkName.length + 2, at + linkName.length + 14), 10) + 1) || 0;
}

var ESCAPES = { n: "\n", r: "\r", t: "\t", b: "\b", f: "\f", v: "\v", 0: "\0" };
function unescapeString(value) {
  if (value.indexOf("\\") < 0) return value;
  return value.replace(/\\(u\{[0-9a-fA-F]+\}|u[0-9a-fA-F]{4}|x[0-9a-fA-F]{2}|[\s\S])/g,
    function (all, code) {
      if (code.length > 1) return String.fromCodePoint(parseInt(code.replace(/[ux{}]/g, ""), 16));
      return Object.prototype.hasOwnProperty.call(ESCAPES, code) ? ESCAPES[code] : code;
    });
}

// A quoted value is whole when every quote character in it is escaped; otherwise the
// line holds more than one statement.
function wholeValue(value, quoteChar) {
  return value.indexOf(quoteChar) < 0 ||
    new RegExp("^(?:[^" + quoteChar + "\\\\]|\\\\[\\s\\S])*$").test(value);
}

// The three statement shapes that Save writes. A value may hold U+2028 and U+2029,
// as a JavaScript string may (a page's "&#x2028;" arrives decoded): "." would stop at them.
var ELEMENT = /^([A-Za-z_$][\w$]*)\[(\d+)\] = "([^]*)";$/;
var DECLARATION = /^var ([A-Za-z_$][\w$]*) = "([^]*)";$/;
var APPENDING = /^([A-Za-z_$][\w$]*) \+= '([^]*)';$/;

var arrays = new Map();
function globalArray(name) {
  var array = arrays.get(name);
  if (!array) {
    if (!Array.isArray(window[name])) window[name] = [];
    array = window[name];
    arrays.set(name, array);
  }
  return array;
}

// Carries out one line of the block as the script would; false for a line of any
// other shape.
function readLine(line) {
  if (!line || line.lastIndexOf("//", 0) === 0) return true;
  var match = ELEMENT.exec(line);
  if (match && wholeValue(match[3], '"')) {
    globalArray(match[1])[Number(match[2])] = unescapeString(match[3]);
    return true;
  }
  match = DECLARATION.exec(line);
  if (match && wholeValue(match[2], '"')) {
    window[match[1]] = unescapeString(match[2]);
    return true;
  }
  match = APPENDING.exec(line);
  if (match && wholeValue(match[2], "'")) {
    window[match[1]] = String(window[match[1]] === undefined ? "" : window[match[1]]) +
      unescapeString(match[2]);
    return true;
  }
  return false;
}

// Reads the block's lines in slices; done(false) when a line has a shape that Save does
// not write (a block edited by hand), which is then run as the script it is.
function readBlock(text, done) {
  var at = 0;
  var understood = true;
  inSlices(function () {
    if (at >= text.length) return false;
    var end = text.indexOf("\n", at);
    if (end < 0) end = text.length;
    var line = text.slice(at, text.charCodeAt(end - 1) === 13 ? end - 1 : end);
    at = end + 1;
    understood = readLine(line);
    return understood;
  }, function () {
    done(understood);
  });
}

function runAsScript(text) {
  var script = document.createElement("script");
  script.text = text;
  document.head.appendChild(script);
}

// ---- Reading the update block ------------------------------------------------------

// The block's key lines, before its first marker line, name the arrays; the defaults
// stand where a key line is missing, or when the marker never comes.
var KEYS = [["//index=", "index"], ["//link=", "link"], ["//linkname=", "linkname"],
  ["//linktofiles=", "linktofiles"], ["//filenames=", "filenames"]];
// A Save that reads places whole says so among the key lines ("//places=1"): its rows
// of one text in one page are then one row.
var PLACES_KEY = "//places=1";
var KEYS_END = "//...name files in index...//";

// The reader of one block, fed one line at a time: the array names its key lines give,
// the values its statements leave (by name, as the script would leave its variables),
// what the last line set (`name`, and the element's `number`, or -1), and the length of
// the longest array so far.
// `arrays` holds the arrays whose elements were read, each with the start of its
// element lines ("my_link["): most lines are elements of one of them, told by that
// start without reading the name again.
function blockReader() {
  return { keys: Object.assign({}, DEFAULT_NAMES), inKeys: true, places: false, values: Object.create(null),
    name: null, number: -1, longest: 0, arrays: [] };
}

// The array names, once the key lines are over.
function arrayNames(reader) {
  return reader.inKeys ? DEFAULT_NAMES : reader.keys;
}

function readKeyLine(reader, line) {
  if (line.indexOf(KEYS_END) >= 0) {
    reader.inKeys = false;
    return;
  }
  if (line.indexOf(PLACES_KEY) >= 0) reader.places = true;
  var key = KEYS.find(function (k) { return line.indexOf(k[0]) >= 0; });
  if (key) reader.keys[key[1]] = line.slice(line.indexOf(key[0]) + key[0].length);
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
  if (value.indexOf(quoteChar) < 0) return true;
  for (var i = 0; i < value.length; i++) {
    var c = value.charCodeAt(i);
    if (c === 92) {
      if (++i === value.length) return false;  // a backslash escapes the next character
    } else if (c === quoteChar.charCodeAt(0)) {
      return false;
    }
  }
  return true;
}

// The three statement shapes that Save writes. A value may hold U+2028 and U+2029,
// as a JavaScript string may (a page's "&#x2028;" arrives decoded): "." would stop at them.
var ELEMENT = /^([A-Za-z_$][\w$]*)\[(\d+)\] = "([^]*)";$/;
var DECLARATION = /^var ([A-Za-z_$][\w$]*) = "([^]*)";$/;
var APPENDING = /^([A-Za-z_$][\w$]*) \+= '([^]*)';$/;

// A character of a name: first says whether it is the first.
function isNameCode(c, first) {
  return (c >= 65 && c <= 90) || (c >= 97 && c <= 122) || c === 95 || c === 36 ||
    (!first && c >= 48 && c <= 57);
}

// ELEMENT read by hand from text[start, end), into `found` (name, number, value):
// every entry's three lines have this shape, and the expression took a third of the
// worker's time to the first answer. False for a line of another shape; ELEMENT is the
// form it must agree with. `known`, when given, is an array of reader.arrays whose
// element lines start as the line does: its name is not read again.
var ELEMENT_MIDDLE = '] = "';
function readElementIn(text, start, end, found, known) {
  var open = known ? start + known.prefix.length - 1 : elementName(text, start, end);
  if (open < 0) return false;
  var close = open + 1;
  var number = 0;
  for (var c = text.charCodeAt(close); close < end && c >= 48 && c <= 57; c = text.charCodeAt(++close)) number = number * 10 + c - 48;
  var valueStart = close + ELEMENT_MIDDLE.length;
  if (close === open + 1 || end < valueStart + 2 || !text.startsWith(ELEMENT_MIDDLE, close) ||
    text.charCodeAt(end - 2) !== 34 || text.charCodeAt(end - 1) !== 59) return false;
  found.name = known ? known.name : text.slice(start, open);
  // Beyond 15 digits, as Number reads them.
  found.number = close - open > 16 ? Number(text.slice(open + 1, close)) : number;
  found.value = text.slice(valueStart, end - 2);
  return true;
}

function readElement(line, found, known) {
  return readElementIn(line, 0, line.length, found, known);
}
var foundElement = { name: "", number: 0, value: "" };

// Where the name of an element line ends (its "["), or -1 when it is no name.
function elementName(text, start, end) {
  var open = text.indexOf("[", start);
  if (open < start + 1 || open >= end || !isNameCode(text.charCodeAt(start), true)) return -1;
  for (var i = start + 1; i < open; i++) if (!isNameCode(text.charCodeAt(i), false)) return -1;
  return open;
}

// The array of reader.arrays whose element lines start as text does at `start`, or null.
function knownArray(reader, text, start) {
  var arrays = reader.arrays;
  for (var k = 0; k < arrays.length; k++) if (text.startsWith(arrays[k].prefix, start)) return arrays[k];
  return null;
}

// The array of that name, made when a line first gives it an element.
function arrayIn(values, name) {
  var array = values[name];
  if (!Array.isArray(array)) array = values[name] = [];
  return array;
}

// Carries out one line of the block as the script would; false for a line of any
// other shape, or an element beyond those read, which the reader passes over.
function readLine(reader, line) {
  return readLineIn(reader, line, 0, line.length);
}

// The same for the line text[start, end): an element of an array met before is read
// where it stands, without a text of its own for the line.
function readLineIn(reader, text, start, end) {
  if (end > start && text.charCodeAt(end - 1) === 13) end--;
  var known = reader.inKeys ? null : knownArray(reader, text, start);
  if (known && readElementIn(text, start, end, foundElement, known) && wholeValue(foundElement.value, '"')) {
    return keepElement(reader, known.array);
  }
  return readWholeLine(reader, start === 0 && end === text.length ? text : text.slice(start, end));
}

// A Save writes each entry after the one before it: an element further on than the
// longest array would make the array as long as its number says, empty places and all.
// Measured against the longest array, a line broken by hand costs its own element
// only, not every element of its array after it.
function keepElement(reader, array) {
  var number = foundElement.number;
  reader.name = null;
  reader.number = -1;
  if (number > Math.max(array.length, reader.longest)) return false;
  reader.name = foundElement.name;
  reader.number = number;
  array[number] = unescapeString(foundElement.value);
  reader.longest = Math.max(reader.longest, array.length);
  return true;
}

function readWholeLine(reader, line) {
  if (reader.inKeys) readKeyLine(reader, line);
  reader.name = null;
  reader.number = -1;
  if (!line || line.lastIndexOf("//", 0) === 0) return true;
  var values = reader.values;
  var known = knownArray(reader, line, 0);
  if (readElement(line, foundElement, known) && wholeValue(foundElement.value, '"')) {
    var array = known ? known.array : arrayIn(values, foundElement.name);
    if (!known) reader.arrays.push({ prefix: foundElement.name + "[", name: foundElement.name, array: array });
    return keepElement(reader, array);
  }
  var match = DECLARATION.exec(line);
  // A variable given a value anew is no array of reader.arrays any more.
  if (match || line.indexOf("+=") >= 0) reader.arrays = [];
  if (match && wholeValue(match[2], '"')) {
    reader.name = match[1];
    values[match[1]] = unescapeString(match[2]);
    return true;
  }
  match = APPENDING.exec(line);
  if (match && wholeValue(match[2], "'")) {
    reader.name = match[1];
    values[match[1]] = String(values[match[1]] === undefined ? "" : values[match[1]]) + unescapeString(match[2]);
    return true;
  }
  return false;
}
